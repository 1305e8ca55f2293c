/*
 * Converts between reals, pairs and complex values and folds nearly real complex values. PairValue
 * builds a point from two reals, AsComplex promotes a real, ValueX and ValueY take a pair apart,
 * and in ComplexMode they treat a real as a complex number with zero imaginary part.
 * ReduceNearReal and DemoteComplex act only in ComplexMode and change their argument in place.
 */
#include "core/tvalue_arith.h"

void PairValue(TValue x, TValue y, TValue& r) {
    // In ComplexMode a complex value with an exactly zero imaginary part counts as a real
    // coordinate, so 3 + 0i is accepted as x.
    DemoteComplex(x);
    DemoteComplex(y);
    if (x.dimension == 1 && y.dimension == 1 && x.effective && y.effective)
        r = ComplexValue(x.value, y.value);
    else
        r = EmptyValue(2);
}

TValue AsComplex(TValue a) {
    // An undefined real promoted to complex becomes an undefined complex value, not an undefined
    // real.
    if (!a.effective) return EmptyValue(2);
    if (a.dimension == 2) return a;
    return TValue{2, a.value, 0, true};
}

void ValueX(TValue a, TValue& r) {
    if (a.effective && (a.dimension == 2 || (a.dimension == 1 && ComplexMode)))
        r = RealValue(a.value);
    else
        r = EmptyValue(1);
}

void ValueY(TValue a, TValue& r) {
    if (a.effective && a.dimension == 2)
        r = RealValue(a.Ivalue);
    else if (a.effective && a.dimension == 1 && ComplexMode)
        r = RealValue(0);
    else
        r = EmptyValue(1);
}

void ReduceNearReal(TValue& a) {
    // Uses a tolerance of 1E-17 and rebuilds the value through RealValue, so its dimension becomes
    // 1 whatever it was before.
    if (ComplexMode && a.effective && std::fabs(a.Ivalue) < 1E-17L) a = RealValue(a.value);
}

void DemoteComplex(TValue& a) {
    // Unlike ReduceNearReal, only an imaginary part of exactly zero demotes, and the effective
    // flag is left as it was.
    if (ComplexMode && a.dimension == 2 && a.Ivalue == 0) a.dimension = 1;
}
