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

// The same fast paths for a pass that uses the result at once, for a defined real a in memory
// (Value) or the value x of one held in a register (Held): f in v where the routine would store
// it as a plain real (imaginary part zero), kept in a register instead of an 80-bit store and
// load; false for every other case, which the routine's record (Record, then the routine) then
// answers. They succeed only for arguments between 2^-8000 and 2^8000 in size, well inside the
// value range, so that a pass may hand them a result it has not put through the range rules.
struct SqrtPaths {
    static bool Record(const TValue& a, TValue& r) { return SqrtOfReal(a, r); }
    static bool Of(x87detail::ExtendedBits b, Extended x, Extended& v) {
        std::uint64_t f;
        int e;
        if (!x87detail::DecomposeBits(b, f, e) || !(e > -8000 && e < 8000)) return false;
        v = SqrtX87(x);
        return true;
    }
    static bool Value(const TValue& a, Extended& v) {
        return DefinedReal(a) && Of(x87detail::BitsOf(a.value), a.value, v);
    }
    static bool Held(Extended x, Extended& v) { return Of(x87detail::BitsOfHeld(x), x, v); }
};

// Where SinOfBits succeeds, x lies at least 2^-24 from every multiple of pi/2, so |sin x| and
// |cos x| exceed 2^-25: the result is a plain real without the range test of SetRealAtMostOne.
template <int QuarterTurns> struct SinCosPaths {
    static bool Record(const TValue& a, TValue& r) {
        return QuarterTurns == 0 ? SinOfReal(a, r) : CosOfReal(a, r);
    }
    static bool Value(const TValue& a, Extended& v) {
        return DefinedReal(a) && KakuMode != 2 && x87detail::SinOfBits(a.value, v, QuarterTurns);
    }
    static bool Held(Extended x, Extended& v) {
        return KakuMode != 2 && x87detail::SinOfHeld(x, v, QuarterTurns);
    }
};
using SinPaths = SinCosPaths<0>;
using CosPaths = SinCosPaths<1>;

struct ExpPaths {
    static bool Record(const TValue& a, TValue& r) { return ExpOfReal(a, r); }
    static bool Of(x87detail::ExtendedBits b, Extended& v) {
        double hi, lo;
        if (!x87detail::SplitBitsToDoubles(b, hi, lo) || !(std::fabs(hi) < 680)) return false;
        v = x87detail::ExpOfDoubles(hi, lo);
        return true;
    }
    static bool Value(const TValue& a, Extended& v) {
        return DefinedReal(a) && Of(x87detail::BitsOf(a.value), v);
    }
    static bool Held(Extended x, Extended& v) { return Of(x87detail::BitsOfHeld(x), v); }
};

} // namespace valuelib
