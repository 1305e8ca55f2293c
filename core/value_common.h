// Constants and small helpers shared by the value library's source files.
#pragma once

#include "core/tvalue_arith.h"

#include <cstring>

namespace valuelib {

inline constexpr Extended Pi = 0xc.90fdaa22168c235p-2L;
inline constexpr Extended PiOver180 = 0x8.efa351294e9c8aep-9L;
inline constexpr Extended DegPerRad = 0xe.52ee0d31e0fbdc3p+2L;
inline constexpr Extended EulerE = 0xa.df85458a2bb4a9bp-2L;
inline constexpr Extended LnSqrtTwoPi = 0.918938533204672741780329736405617639861L;
// Largest real part that exp accepts.
inline constexpr Extended ExpLimit = 1033.62L;
// Integer functions refuse operands of this magnitude and above.
inline constexpr Extended IntLimit = 2147483647.0L;

// The double bound settles most cases without loading the 80-bit constant.
inline bool NearZero(Extended x) {
    const Extended a = std::fabs(x);
    return a < 1.0000001E-11 && a < 1E-11L;
}

// A real result known to lie inside the value range (or to be 0), stored without x87 stores of
// constants.
inline void StoreReal(TValue& r, Extended x) {
    r.dimension = 1;
    r.value = x;
    std::memset(&r.Ivalue, 0, sizeof r.Ivalue);
    r.effective = true;
}

// Results pass the range rules; NaN and infinity become undefined. Values well inside the range
// are told by two double comparisons.
inline void SetReal(TValue& r, Extended x) {
    const Extended a = std::fabs(x);
    if (a > 0x1p-1000 && a < 0x1p1000)
        StoreReal(r, x);
    else
        SetRanged(r, 1, x, 0);
}

// SetReal for a result of magnitude at most 1, which needs only the lower bound.
inline void SetRealAtMostOne(TValue& r, Extended x) {
    if (std::fabs(x) > 0x1p-1000)
        StoreReal(r, x);
    else
        SetRanged(r, 1, x, 0);
}

// A defined real in the argument, the common case that needs none of the general checks.
inline bool DefinedReal(const TValue& a) {
    return a.dimension == 1 && a.effective;
}
inline void SetComplex(TValue& r, Extended re, Extended im) {
    SetRanged(r, 2, re, im);
}

// The argument is a defined real (after reducing a near-real complex value).
inline bool RealArg(TValue& a) {
    return !NotRealArg(a);
}

// RealArg, with r undefined when it fails. A defined real, the common case, skips the store of
// the undefined result.
inline bool RealArgOr(TValue& a, TValue& r) {
    if (DefinedReal(a)) return true;
    SetEmpty(r, 1);
    return RealArg(a);
}

} // namespace valuelib
