/*
 * Gives 1-based positions over std::u16string: each routine turns the position into a 0-based
 * index and clamps or rejects positions outside the text before calling the standard member.
 */
#include "engine/string_pos.h"

#include <algorithm>

std::u16string StrCopy(const std::u16string& S, int Index, int Count) {
    Index = std::max(Index, 1);
    if (Index > StrLen(S) || Count <= 0) return {};
    // substr shortens Count to the end, so a long Count copies up to the end.
    return S.substr(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count));
}

void StrDelete(std::u16string& S, int Index, int Count) {
    if (Index < 1 || Index > StrLen(S) || Count <= 0) return;
    S.erase(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count));
}

void StrInsert(const std::u16string& Sub, std::u16string& S, int Index) {
    Index = std::clamp(Index, 1, StrLen(S) + 1);
    S.insert(static_cast<std::size_t>(Index - 1), Sub);
}

int StrPos(const std::u16string& Sub, const std::u16string& S, int Offset) {
    // An Offset past the end finds nothing, even for text that would match there.
    if (Sub.empty() || Offset < 1 || Offset > StrLen(S)) return 0;
    std::size_t p = S.find(Sub, static_cast<std::size_t>(Offset - 1));
    return p == std::u16string::npos ? 0 : static_cast<int>(p) + 1;
}

std::u16string StrTrim(const std::u16string& S) {
    std::size_t b = 0, e = S.size();
    while (b < e && S[b] <= u' ') ++b;
    while (e > b && S[e - 1] <= u' ') --e;
    return S.substr(b, e - b);
}

bool StrAtIs(const std::u16string& S, int Index, const std::u16string& Sub) {
    // A Sub that would run past the end never matches.
    if (Index < 1 || Index - 1 + StrLen(Sub) > StrLen(S)) return false;
    return S.compare(static_cast<std::size_t>(Index - 1), Sub.size(), Sub) == 0;
}
