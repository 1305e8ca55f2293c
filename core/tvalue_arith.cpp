/*
 * Implements the four arithmetic operations of TValue for reals, plane points and complex numbers,
 * with ComplexMode deciding whether pairs mix with reals and multiply as complex numbers. Every
 * result is stored through SetRanged or as an undefined value, so magnitudes are clamped the same
 * way everywhere. Subtraction is built on negation and addition, and the returning wrappers at the
 * end only call the reference-result forms.
 */
#include "core/tvalue_arith.h"

namespace {

inline bool IsPairOrReal(std::uint8_t d) {
    return d == 1 || d == 2;
}

inline void ComplexProduct(const TValue& a, const TValue& b, TValue& r) {
    // (a + bi)(c + di) = (ac - bd) + (ad + bc)i; an overflowing part becomes inf or NaN, and
    // SetRanged then marks the result undefined.
    SetRanged(r, 2, a.value * b.value - a.Ivalue * b.Ivalue,
              a.value * b.Ivalue + a.Ivalue * b.value);
}

// Overflow inside a product or quotient gives inf or NaN; SetRanged turns both into undefined.

} // namespace

void ValueAdd(TValue a, TValue b, TValue& r) {
    // SZERO, the implicit 0 before a leading sign, takes the other operand's kind, so -p for a
    // pair p adds two pairs.
    if (a.dimension == 255) a.dimension = b.dimension;
    if (a.dimension != b.dimension) {
        // Mixed kinds are allowed only for a real and a pair in ComplexMode, where the real is
        // promoted to complex; any other mix yields the incompatible dimension 0.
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
    // For reals the imaginary part is passed through unchanged; SetRanged ignores it for dimension
    // 1.
    SetRanged(r, a.dimension, a.value + b.value, a.dimension == 2 ? a.Ivalue + b.Ivalue : a.Ivalue);
}

void ValueNeg(TValue a, TValue& r) {
    r = a;
    if (a.effective) {
        // Negating an undefined value leaves it as it is, including SZERO's dimension 255.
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
    // A real left operand scales the right one, real or pair, in either mode; the result takes b's
    // kind.
    if (a.dimension == 1) {
        if (!a.effective || !b.effective) {
            r = EmptyValue(b.dimension);
            return;
        }
        SetRanged(r, b.dimension, a.value * b.value,
                  b.dimension == 2 ? a.value * b.Ivalue : b.Ivalue);
        return;
    }
    // Two pairs multiply as complex numbers only in ComplexMode; any other combination with a pair
    // on the left is incompatible.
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
    // In ComplexMode a complex times a real is made a complex product, so both orders work.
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
            SetRanged(r, 1, a.value * b.value + a.Ivalue * b.Ivalue, 0);
        return;
    }
    r = EmptyValue(0);
}

void ValueRecip(TValue a, TValue& r) {
    // CheckUnaryArg has already stored an undefined result, which stays whenever the divisor
    // counts as zero below.
    if (!CheckUnaryArg(a, r)) return;
    const Extended re = DivisorCountsAsZero(a.value) ? 0 : a.value;
    if (a.dimension == 1) {
        if (re != 0) SetRanged(r, 1, 1 / re, 0);
        return;
    }
    const Extended d = re * re + a.Ivalue * a.Ivalue;
    // 1 / (re + im i) = (re - im i) / (re² + im²): for 3 + 4i that is 0.12 - 0.16i.
    if (d != 0) SetRanged(r, 2, re / d, -a.Ivalue / d);
}

void ValueDiv(TValue a, TValue b, TValue& r) {
    // A pair divisor is accepted only in ComplexMode; the dividend's kind is checked later.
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
        const Extended d = DivisorCountsAsZero(b.value) ? 0 : b.value;
        if (d == 0) {
            r = EmptyValue(a.dimension);
            return;
        }
        SetRanged(r, a.dimension, a.value / d, a.dimension == 2 ? a.Ivalue / d : a.Ivalue);
        return;
    }
    // Complex divisor: the reciprocal (under the same rules as ValueRecip) times a, inline.
    const Extended c = DivisorCountsAsZero(b.value) ? 0 : b.value;
    const Extended d2 = c * c + b.Ivalue * b.Ivalue;
    if (d2 == 0) {
        r = EmptyValue(a.dimension);
        return;
    }
    Extended qr = c / d2, qi = -b.Ivalue / d2;
    // Tiny parts of the reciprocal are flushed to 0 the same way SetRanged does it in ValueRecip,
    // so both paths give the same reciprocal: 1 / (2i) gives qr = 0, qi = -0.5.
    if (std::fabs(qr) <= ValueRangeLow) qr = 0;
    if (std::fabs(qi) <= ValueRangeLow) qi = 0;
    if (a.dimension == 1)
        SetRanged(r, 2, qr * a.value, qi * a.value);
    else if (a.dimension == 2)
        SetRanged(r, 2, qr * a.value - qi * a.Ivalue, qr * a.Ivalue + qi * a.value);
    else
        r = EmptyValue(0);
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
    // The real is passed first, the one order ValueMul scales a pair by outside ComplexMode.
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
