// Bracket and argument scanning over token strings (1-based token positions). None of the
// routines changes its input except StripOuterBrackets.
#pragma once

#include "engine/string_pos.h"

#include <string>
#include <vector>

// 1 for "(", -1 for ")", else 0.
int BracketDelta(char16_t C);
// The "(" that matches a ")" at P; 0 when none or P < 2.
int MatchingOpenBracket(const std::u16string& T, int P);
// The ")" that matches a "(" at P. When there is none, or when P > Length - 2: 10000, or the
// position after the end of a string that long (a working string of the compiler may be).
int MatchingCloseBracket(const std::u16string& T, int P);
inline constexpr int NoClosingBracket = 10000;
// Whether Close, a result of MatchingCloseBracket on T, says that the group does not close.
inline bool Unclosed(int Close, const std::u16string& T) {
    return Close > StrLen(T);
}
// Top-level separators + 1 inside the group that starts at P (Backward: that ends at P).
int CountArguments(const std::u16string& T, int P, bool Backward);
// The top-level arguments of the group that starts at P; Args[0..MaxIndex] are stored,
// Count is the number of top-level separators.
void SplitArguments(const std::u16string& T, int P, std::vector<std::u16string>& Args, int& Count,
                    int MaxIndex);
// The first separator after P at depth 1 of the group that P opens; 0 when it ends first.
int NextTopLevelComma(const std::u16string& T, int P);
// The separator before the operand that ends at P in its argument list; 0 when the list's
// "(" comes first.
int PrevTopLevelComma(const std::u16string& T, int P);
// The deepest nesting of "(" and "[" in S; a closer without its opener counts nothing.
int BracketDepth(const std::u16string& S);
// Removes brackets that enclose all of S; true when S changed.
bool StripOuterBrackets(std::u16string& S);
// The first comparison at depth 0 (the last token not examined); 0 when there is none, when
// that token is and/or, or when the depth goes below 0 first.
int FindTopLevelRelation(const std::u16string& S);
// S holds "and" at depth 0.
bool HasTopLevelAnd(const std::u16string& S);
