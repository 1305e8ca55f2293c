/*
 * Builds token sets from a clamped code range, or from the codes 0..1000 found in a string.
 */
#include "engine/token_set.h"

#include <algorithm>

void IncludeTokenRange(TTokenSet& S, int Lo, int Hi) {
    Lo = std::max(Lo, 0);
    Hi = std::min(Hi, TTokenSet::MaxCode);
    for (int c = Lo; c <= Hi; ++c) S.bits.set(c);
}

TTokenSet StrToTokenSet(const std::u16string& Tokens) {
    TTokenSet S;
    for (char16_t c : Tokens)
        if (c <= TTokenSet::MaxCode) S.bits.set(c);
    return S;
}
