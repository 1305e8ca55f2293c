// Sets of token codes 0..1000: the token classes and the change-tracking name sets.
#pragma once

#include <bitset>
#include <string>

struct TTokenSet {
    static constexpr int MaxCode = 1000;
    std::bitset<MaxCode + 1> bits;

    // Membership; a code outside 0..1000 is never a member.
    bool operator[](int code) const { return code >= 0 && code <= MaxCode && bits[code]; }
};

inline bool InTokenSet(const TTokenSet& S, char16_t C) {
    return S[C];
}
inline bool InTokenSetIndex(const TTokenSet& S, int I) {
    return S[I];
}
inline bool TokenSetItem(const TTokenSet& S, int I) {
    return S[I];
}

// S[Lo..Hi] := True with the range clamped to 0..1000; nothing when it is empty after that.
void IncludeTokenRange(TTokenSet& S, int Lo, int Hi);
inline void IncludeCharRange(TTokenSet& S, char16_t Lo, char16_t Hi) {
    IncludeTokenRange(S, Lo, Hi);
}
inline void IncludeToken(TTokenSet& S, int C) {
    IncludeTokenRange(S, C, C);
}
inline bool IsTokenSetEmpty(const TTokenSet& S) {
    return S.bits.none();
}
// The set of the codes 0..1000 that occur in Tokens; other codes are ignored.
TTokenSet StrToTokenSet(const std::u16string& Tokens);
inline TTokenSet TokenSetUnion(const TTokenSet& A, const TTokenSet& B) {
    return TTokenSet{A.bits | B.bits};
}
inline TTokenSet TokenSetDiff(const TTokenSet& A, const TTokenSet& B) {
    return TTokenSet{A.bits & ~B.bits};
}
inline bool TokenSetEqual(const TTokenSet& A, const TTokenSet& B) {
    return A.bits == B.bits;
}
inline void ClearTokenSet(TTokenSet& S) {
    S.bits.reset();
}
