// Constants and small helpers shared by the value library's source files.
#pragma once

#include "core/tvalue_arith.h"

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

inline bool NearZero(Extended x) {
    return std::fabs(x) < 1E-11L;
}

// Results pass the range rules; NaN and infinity become undefined.
inline void SetReal(TValue& r, Extended x) {
    SetRanged(r, 1, x, 0);
}
inline void SetComplex(TValue& r, Extended re, Extended im) {
    SetRanged(r, 2, re, im);
}

// The argument is a defined real (after reducing a near-real complex value).
inline bool RealArg(TValue& a) {
    return !NotRealArg(a);
}

} // namespace valuelib
