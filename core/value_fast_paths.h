// The defined-real fast paths of the value routines most formulas call, inline so that the column
// evaluator's loops run them without a call per column; each routine starts with its own.
// False leaves r untouched for the routine's general path.
#pragma once

#include "core/value_common.h"
#include "core/value_modes.h"
#include "core/x87_math.h"

namespace valuelib {

inline bool SqrtOfReal(const TValue& a, TValue& r) {
    std::uint64_t f;
    int e;
    if (!DefinedReal(a)) return false;
    if (!x87detail::Decompose(a.value, f, e)) {
        // A negative real past the rounding allowance has no real root: undefined, unless
        // roots of negatives are imaginary. Half the columns of a curve such as sqrt(1 - x^2)
        // lie there.
        if (a.value < -1E-17L && !(ComplexMode && AllowSqrtN)) {
            SetEmpty(r, 1);
            return true;
        }
        return false;
    }
    // Positive and normal: a root between 2^-8000 and 2^8000 lies inside the value range.
    if (e > -16000 && e < 16000)
        StoreReal(r, SqrtX87(a.value));
    else
        SetReal(r, SqrtX87(a.value));
    return true;
}

inline bool SinOfReal(const TValue& a, TValue& r) {
    Extended v;
    if (!DefinedReal(a) || KakuMode == 2 || !x87detail::SinOfBits(a.value, v)) return false;
    SetRealAtMostOne(r, v);
    return true;
}

inline bool CosOfReal(const TValue& a, TValue& r) {
    Extended v;
    if (!DefinedReal(a) || KakuMode == 2 || !x87detail::SinOfBits(a.value, v, 1)) return false;
    SetRealAtMostOne(r, v);
    return true;
}

// e^-680 and e^680 lie well inside the value range.
inline bool ExpOfReal(const TValue& a, TValue& r) {
    double hi, lo;
    if (!DefinedReal(a) || !x87detail::SplitToDoubles(a.value, hi, lo) || !(std::fabs(hi) < 680))
        return false;
    StoreReal(r, x87detail::ExpOfDoubles(hi, lo));
    return true;
}

// The same fast paths for a pass that uses the result at once: f(a) in v where the routine
// would store it as a plain real (imaginary part zero), kept in a register instead of an 80-bit
// store and load; false for every other case, which the routine's record then answers.
inline bool SqrtValue(const TValue& a, Extended& v) {
    std::uint64_t f;
    int e;
    if (!DefinedReal(a) || !x87detail::Decompose(a.value, f, e) || !(e > -16000 && e < 16000))
        return false;
    v = SqrtX87(a.value);
    return true;
}

inline bool SinValue(const TValue& a, Extended& v) {
    return DefinedReal(a) && KakuMode != 2 && x87detail::SinOfBits(a.value, v) &&
           std::fabs(v) > 0x1p-1000;
}

inline bool CosValue(const TValue& a, Extended& v) {
    return DefinedReal(a) && KakuMode != 2 && x87detail::SinOfBits(a.value, v, 1) &&
           std::fabs(v) > 0x1p-1000;
}

inline bool ExpValue(const TValue& a, Extended& v) {
    double hi, lo;
    if (!DefinedReal(a) || !x87detail::SplitToDoubles(a.value, hi, lo) || !(std::fabs(hi) < 680))
        return false;
    v = x87detail::ExpOfDoubles(hi, lo);
    return true;
}

} // namespace valuelib
