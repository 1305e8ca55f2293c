// The keyword table of the formula language, its 24 token-class sets and the code tables
// that other modules use instead of literal codes. Built once by InitTokenTables.
#pragma once

#include "core/bounded_array.h"
#include "engine/token_codes.h"
#include "engine/token_set.h"

#include <string>

struct TTokenEntry {
    std::u16string Name;      // the text the lexer recognises and token strings are shown with
    std::u16string ClassCode; // first letter: the token class
};

// Entry 0 is ("1", "1"); 1..235 the keywords; 236..1000 empty.
extern BoundedArray<TTokenEntry, 0, 1000> TokenTable;
inline constexpr int KeywordCount = 235;

// The token-class sets, in their declared order.
inline constexpr int TokenClassSetCount = 24;
extern TTokenSet TokenClassSets[TokenClassSetCount];
extern TTokenSet& ConstSlotTokens;
extern TTokenSet& YFunctionTokens;
extern TTokenSet& BinaryOpTokens;
extern TTokenSet& VariableTokens;
extern TTokenSet& ParamTokens;
extern TTokenSet& PointTokens;
extern TTokenSet& UserPointTokens;
extern TTokenSet& PrefixFunctionTokens;
extern TTokenSet& OneArgFunctionTokens;
extern TTokenSet& PlainFunctionTokens;
extern TTokenSet& TwoArgFunctionTokens;
extern TTokenSet& MultiArgFunctionTokens;
extern TTokenSet& BinderTokens;
extern TTokenSet& PostfixOpTokens;
extern TTokenSet& UserFunctionTokens;
extern TTokenSet& PrimeTokens;
extern TTokenSet& IntegralFunctionTokens;
extern TTokenSet& ArcFunctionTokens;
extern TTokenSet& NumberTokens;
extern TTokenSet& TrigFunctionTokens;
extern TTokenSet& LogicRelationTokens;
extern TTokenSet& AndOrTokens;
extern TTokenSet& CurveTokens;
extern TTokenSet& SpecialTokens;

extern BoundedArray<char16_t, 1, 14> ParamTokenCodes;       // a b c d m n p q s t u v @ k
extern BoundedArray<char16_t, 1, 20> YFunctionTokenCodes;   // y1..y20
extern BoundedArray<int, 0, 1000> YFunctionIndexOfToken;    // 1..20 at y1..y20, else 0
extern BoundedArray<char16_t, 1, 9> CurveTokenCodes;        // C1..C9
extern BoundedArray<int, 0, 1000> CurveIndexOfToken;        // 1..9 at C1..C9, else 0
extern BoundedArray<char16_t, -1, 24> PointTokenCodes;      // [1..22] points, 23 X, 24 Y
extern BoundedArray<char16_t, 1, 8> UserFunctionTokenCodes; // f g h f1..f5
extern BoundedArray<char16_t, -1, 22> ConstSlotCodes;       // [i] = 226 + i
extern std::u16string TableTokenCodes; // the tokens that read the data table, in table order

void InitTokenTables();

// The name of a code; empty outside 0..1000.
const std::u16string& TokenName(int Code);
// The class code of a code; empty outside 0..1000.
const std::u16string& TokenClass(int Code);
// The first code 1..235 whose name equals Name; 0 when none.
int LookupTokenName(const std::u16string& Name);
// The codes 1..235 whose name starts with C, in table order (the lexer's candidates).
const std::u16string& TokensStartingWith(char16_t C);
// Index into Parameters: 1..14 for a..k, -1 for x, 0 for y.
inline int TokenIndexFromFirstParam(int Code) {
    return Code - tk::a + 1;
}
// Index into PntFunctions: 1..22 for the points, 23 for X, 24 for Y.
inline int TokenIndexFromFirstPoint(int Code) {
    return Code - tk::PointP + 1;
}
