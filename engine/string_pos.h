// Text and token-string routines with 1-based positions. Positions outside the string are
// clamped or read as character 0, so the rewriting passes never index past either end.
#pragma once

#include <string>

inline int StrLen(const std::u16string& S) {
    return static_cast<int>(S.size());
}

// The character at position I (1-based); 0 outside 1..Length.
inline char16_t StrAt(const std::u16string& S, int I) {
    return I >= 1 && I <= StrLen(S) ? S[static_cast<std::size_t>(I - 1)] : u'\0';
}

// Count characters from Index; Index below 1 counts from 1, past the end gives the empty text.
std::u16string StrCopy(const std::u16string& S, int Index, int Count);
// Deletes Count characters from Index; nothing when Index is outside 1..Length.
void StrDelete(std::u16string& S, int Index, int Count);
// Inserts Sub before position Index; below 1 inserts at the start, past the end appends.
void StrInsert(const std::u16string& Sub, std::u16string& S, int Index);
// The first position at or after Offset where Sub starts; 0 when none.
int StrPos(const std::u16string& Sub, const std::u16string& S, int Offset = 1);
// S without leading and trailing blanks and control characters.
std::u16string StrTrim(const std::u16string& S);
// Whether Sub stands in S at position Index.
bool StrAtIs(const std::u16string& S, int Index, const std::u16string& Sub);
