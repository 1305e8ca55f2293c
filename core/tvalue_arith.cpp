#include "core/tvalue_arith.h"

namespace {

inline bool IsPairOrReal(std::uint8_t d) {
    return d == 1 || d == 2;
}

inline void ComplexProduct(const TValue& a, const TValue& b, TValue& r) {
    TValue p{2, a.value * b.value - a.Ivalue * b.Ivalue, a.value * b.Ivalue + a.Ivalue * b.value,
             true};
    CheckRange(p, r);
}

// Overflow inside a product or quotient gives inf or NaN; CheckRange turns both into undefined.

} // namespace

void ValueAdd(TValue a, TValue b, TValue& r) {
    if (a.dimension == 255) a.dimension = b.dimension;
    if (a.dimension != b.dimension) {
        if (!(ComplexMode && IsPairOrReal(a.dimension) && IsPairOrReal(b.dimension))) {
            r = EmptyValue(0);
            return;
        }
        a = AsComplex(a);
        b = AsComplex(b);
    }
    if (!a.effective || !b.effective) {
        r = EmptyValue(a.dimension);
        return;
    }
    a.value += b.value;
    if (a.dimension == 2) a.Ivalue += b.Ivalue;
    CheckRange(a, r);
}

void ValueNeg(TValue a, TValue& r) {
    r = a;
    if (a.effective) {
        r.value = -a.value;
        r.Ivalue = -a.Ivalue;
    }
}

void ValueSub(TValue a, TValue b, TValue& r) {
    TValue nb;
    ValueNeg(b, nb);
    ValueAdd(a, nb, r);
}

void ValueTimes(TValue a, TValue b, TValue& r) {
    if (a.dimension == 1) {
        if (!a.effective || !b.effective) {
            r = EmptyValue(b.dimension);
            return;
        }
        b.value *= a.value;
        if (b.dimension == 2) b.Ivalue *= a.value;
        CheckRange(b, r);
        return;
    }
    if (a.dimension == 2 && b.dimension == 2 && ComplexMode) {
        if (a.effective && b.effective)
            ComplexProduct(a, b, r);
        else
            r = EmptyValue(2);
        return;
    }
    r = EmptyValue(0);
}

void ValueMul(TValue a, TValue b, TValue& r) {
    if (ComplexMode && a.dimension == 2 && b.dimension == 1) b = AsComplex(b);
    if (a.dimension == 1) {
        ValueTimes(a, b, r);
        return;
    }
    if (a.dimension == 2 && b.dimension == 2) {
        if (!a.effective || !b.effective)
            r = EmptyValue(2);
        else if (ComplexMode)
            ComplexProduct(a, b, r);
        else
            CheckRange(RealValue(a.value * b.value + a.Ivalue * b.Ivalue), r);
        return;
    }
    r = EmptyValue(0);
}

void ValueRecip(TValue a, TValue& r) {
    if (!CheckUnaryArg(a, r)) return;
    // A divisor this small counts as zero.
    const Extended re = std::fabs(a.value) < 1E-17L ? 0 : a.value;
    if (a.dimension == 1) {
        if (re != 0) CheckRange(RealValue(1 / re), r);
        return;
    }
    const Extended d = re * re + a.Ivalue * a.Ivalue;
    if (d != 0) CheckRange(ComplexValue(re / d, -a.Ivalue / d), r);
}

void ValueDiv(TValue a, TValue b, TValue& r) {
    if (!(b.dimension == 1 || (b.dimension == 2 && ComplexMode))) {
        r = EmptyValue(0);
        return;
    }
    if (!a.effective || !b.effective) {
        r = EmptyValue(a.dimension);
        return;
    }
    if (b.dimension == 1) {
        // Same as scaling by the reciprocal, but rounded once.
        const Extended d = std::fabs(b.value) < 1E-17L ? 0 : b.value;
        if (d == 0) {
            r = EmptyValue(a.dimension);
            return;
        }
        a.value /= d;
        if (a.dimension == 2) a.Ivalue /= d;
        CheckRange(a, r);
        return;
    }
    TValue q;
    ValueRecip(b, q);
    ValueMul(q, a, r);
}

TValue AddValues(TValue a, TValue b) {
    TValue r;
    ValueAdd(a, b, r);
    return r;
}
TValue SubValues(TValue a, TValue b) {
    TValue r;
    ValueSub(a, b, r);
    return r;
}
TValue MulValues(TValue a, TValue b) {
    TValue r;
    ValueMul(a, b, r);
    return r;
}
TValue MulValueByReal(TValue a, Extended x) {
    TValue r;
    ValueMul(RealValue(x), a, r);
    return r;
}
TValue DivValues(TValue a, TValue b) {
    TValue r;
    ValueDiv(a, b, r);
    return r;
}
TValue DivValueByReal(TValue a, Extended x) {
    TValue r;
    ValueDiv(a, RealValue(x), r);
    return r;
}
