/*
 * Computes the modulus, absolute value, sign and conjugate of a value, and sets the constants pi,
 * e and i. For pairs, ValueAbs and ValueSign both build on ValueModulus. An undefined argument
 * leaves ValueAbs and ValueSign with an empty result, while ValueModulus returns 0 for it.
 */
#include "core/value_common.h"
#include "core/value_functions.h"
#include "core/x87_math.h"

using namespace valuelib;

Extended ValueModulus(TValue a, int root) {
    if (!a.effective) return 0;
    if (a.dimension == 2) {
        // Parts stay below 1E2415, so the squares cannot overflow an Extended.
        const Extended sq = a.value * a.value + a.Ivalue * a.Ivalue;
        // root 1 gives the modulus and any other root gives its square, so 3+4i gives 5 or 25.
        return root == 1 ? SqrtX87(sq) : sq;
    }
    if (a.dimension == 1) return std::fabs(a.value);
    return 0;
}

void ValueAbs(TValue a, TValue& r) {
    r = EmptyValue(1);
    if (!a.effective) return;
    if (a.dimension == 1)
        r = RealValue(std::fabs(a.value));
    else if (a.dimension == 2)
        SetReal(r, ValueModulus(a, 1));
}

void ValueSign(TValue a, TValue& r) {
    r = EmptyValue(a.dimension);
    if (!a.effective) return;
    if (a.dimension == 1) {
        r = RealValue(a.value > 0 ? 1 : (a.value < 0 ? -1 : 0));
    } else if (a.dimension == 2) {
        const Extended m = ValueModulus(a, 1);
        // A pair is divided by its modulus, so 3+4i gives 0.6+0.8i; a modulus below 1E-17 counts
        // as zero and gives 0.
        r = m < 1E-17L ? ComplexValue(0, 0) : DivValueByReal(a, m);
    }
}

void ValueConj(TValue a, TValue& r) {
    r = a;
    if (a.effective && a.dimension == 2) r.Ivalue = -a.Ivalue;
}

void ValuePi(TValue& r) {
    r = RealValue(Pi);
}

void ValueE(TValue& r) {
    r = RealValue(EulerE);
}

void ValueI(TValue& r) {
    r = ComplexValue(0, 1);
}
