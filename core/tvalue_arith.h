// Constructors, cleaning, argument checks, arithmetic, comparisons and truth rules of TValue.
// Calling convention of the whole value library: operands by value, the result in the last
// reference parameter; variable argument lists in reverse order of the formula.
#pragma once

#include "core/tvalue.h"
#include "core/value_modes.h"
#include "core/x87_math.h"

#include <cmath>
#include <span>

// Conversions.
void PairValue(TValue x, TValue y, TValue& r);
TValue AsComplex(TValue a);
void ValueX(TValue a, TValue& r);
void ValueY(TValue a, TValue& r);

// Cleaning and range. Both evaluators clean every result, so these are inline.
// A magnitude below 1E-17 is rounding noise. The double bound settles most cases without loading
// the 80-bit constant.
inline bool IsBelowNoise(Extended Magnitude) {
    return Magnitude < 1.0000001E-17 && Magnitude < 1E-17L;
}
// A divisor that small counts as zero.
inline bool DivisorCountsAsZero(Extended d) {
    return IsBelowNoise(std::fabs(d));
}
// x, or its integer part when the fraction is below 1E-17 (rounding noise).
inline Extended SnapFraction(Extended x) {
    const Extended a = std::fabs(x);
    // Below 1 the integer part is 0 (x * 0 gives it x's sign); from 2048 on one unit in the last
    // place exceeds 1E-17, so x is integral or keeps its fraction. Only the range between needs
    // the test.
    if (a < 1) return IsBelowNoise(a) ? x * 0 : x;
    if (a >= 2048) return x;
    // The integer toward zero within 1E-17 of x: the nearest one (a register operation, where
    // truncation goes through memory) when it is not beyond x.
    const Extended k = RoundX87(x);
    return IsBelowNoise(std::fabs(x - k)) && std::fabs(k) <= a ? k : x;
}
inline void CleanValue(TValue a, TValue& r) {
    r = a;
    if (!a.effective) return;
    // Numbers this large have no fraction digits left to clean.
    const bool huge =
        std::fabs(a.value) >= 1E17L && (a.dimension != 2 || std::fabs(a.Ivalue) >= 1E17L);
    if (huge) return;
    r.value = SnapFraction(a.value);
    if (a.dimension == 2) r.Ivalue = SnapFraction(a.Ivalue);
}

// Stores the value (dim, v, iv) into r under the range rules of CheckRange. Fields are written one
// by one: copying a whole record right after x87 stores stalls the store forwarding.
inline void SetRanged(TValue& r, std::uint8_t dim, Extended v, Extended iv) {
    bool ok = true;
    const Extended av = std::fabs(v);
    if (av <= ValueRangeLow) v = 0;
    if (!(av < ValueRangeHigh)) ok = false;
    if (dim == 2) {
        const Extended aiv = std::fabs(iv);
        if (aiv <= ValueRangeLow) iv = 0;
        if (!(aiv < ValueRangeHigh)) ok = false;
    }
    r.dimension = dim;
    r.value = v;
    r.Ivalue = iv;
    r.effective = ok;
}

inline void CheckRange(TValue a, TValue& r) {
    if (a.effective)
        SetRanged(r, a.dimension, a.value, a.Ivalue);
    else
        r = a;
}

void ReduceNearReal(TValue& a);
void DemoteComplex(TValue& a);

// Argument checks used by the function library.
inline bool CheckUnaryArg(const TValue& a, TValue& r) {
    const std::uint8_t d = a.dimension;
    const bool e = a.effective;
    SetEmpty(r, ComplexMode ? d : 1);
    return e && (d == 1 || (ComplexMode && d == 2));
}
bool NotRealArg(TValue& a);
bool NotRealArgs(TValue& a, TValue& b);
bool ArgKindsMatch(std::span<const TValue> args, std::span<const int> kinds);
// Flattening keeps the reversed order. More than TarrayValue::Capacity reals give an empty
// list and false.
bool ArgsToReals(std::span<const TValue> args, TarrayValue& reals);
bool ArgsToPoints(std::span<const TValue> args, TarrayValue& pts);

// Arithmetic.
void ValueAdd(TValue a, TValue b, TValue& r);
void ValueSub(TValue a, TValue b, TValue& r);
void ValueNeg(TValue a, TValue& r);
void ValueTimes(TValue a, TValue b, TValue& r);
void ValueMul(TValue a, TValue b, TValue& r);
void ValueRecip(TValue a, TValue& r);
void ValueDiv(TValue a, TValue b, TValue& r);

TValue AddValues(TValue a, TValue b);
TValue SubValues(TValue a, TValue b);
TValue MulValues(TValue a, TValue b);
TValue MulValueByReal(TValue a, Extended x);
TValue DivValues(TValue a, TValue b);
TValue DivValueByReal(TValue a, Extended x);

// Comparisons: true is RealValue(1) (a copy of a with value 1 for = and <>), false undefined.
void ValueLess(TValue a, TValue b, TValue& r);
void ValueGreater(TValue a, TValue b, TValue& r);
void ValueLessEqual(TValue a, TValue b, TValue& r);
void ValueGreaterEqual(TValue a, TValue b, TValue& r);
void ValueEqual(TValue a, TValue b, TValue& r);
void ValueNotEqual(TValue a, TValue b, TValue& r);

// Truth rules; which is 1 when a was returned, 2 for b, -1 when the result is undefined.
void ValueAnd(TValue a, TValue b, int& which, TValue& r);
void ValueOr(TValue a, TValue b, int& which, TValue& r);
void ValueNot(TValue a, TValue& r);
