// Small helpers for the passes that rewrite token strings in place (1-based positions).
#pragma once

#include "engine/string_pos.h"

#include <initializer_list>
#include <string>

inline std::u16string Toks(std::initializer_list<char16_t> codes) {
    return std::u16string(codes);
}
inline void InsertTokens(std::u16string& T, int Index, std::initializer_list<char16_t> codes) {
    StrInsert(std::u16string(codes), T, Index);
}
inline void InsertToken(std::u16string& T, int Index, char16_t code) {
    StrInsert(std::u16string(1, code), T, Index);
}
inline void SetToken(std::u16string& T, int Index, char16_t code) {
    if (Index >= 1 && Index <= StrLen(T)) T[static_cast<std::size_t>(Index - 1)] = code;
}
// Replaces Count tokens from Index by Sub.
inline void ReplaceTokens(std::u16string& T, int Index, int Count, const std::u16string& Sub) {
    StrDelete(T, Index, Count);
    StrInsert(Sub, T, Index);
}
