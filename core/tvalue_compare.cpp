/*
 * Gives the comparison and truth operators of TValue, where true is a defined value and false is
 * undefined. Ordering comparisons accept only reals, after nearly real complex values are folded;
 * the equality tests compare reals or pairs part by part with a 1E-9 tolerance. And and Or return
 * one of their operands and report which through which, so the caller can tell which side decided
 * the result.
 */
#include "core/tvalue_arith.h"

namespace {

constexpr Extended OrderTolerance = 1E-17L;
constexpr Extended EqualTolerance = 1E-9L;

inline bool PartsEqual(const TValue& a, const TValue& b) {
    // Each part may differ by less than 1E-9; for pairs the imaginary part is also tested.
    if (std::fabs(a.value - b.value) >= EqualTolerance) return false;
    return a.dimension == 1 || std::fabs(a.Ivalue - b.Ivalue) < EqualTolerance;
}

inline TValue TrueLike(TValue a) {
    // Keeps a's dimension and imaginary part, so equal pairs give a pair whose x is 1.
    a.value = 1;
    return a;
}

} // namespace

void ValueLess(TValue a, TValue b, TValue& r) {
    r = EmptyValue(1);
    if (!NotRealArgs(a, b) && a.value < b.value) r = RealValue(1);
}

void ValueGreater(TValue a, TValue b, TValue& r) {
    r = EmptyValue(1);
    if (!NotRealArgs(a, b) && a.value > b.value) r = RealValue(1);
}

void ValueLessEqual(TValue a, TValue b, TValue& r) {
    r = EmptyValue(1);
    // a <= b is also true when a exceeds b by up to 1E-17, so a difference of rounding noise does
    // not turn it false.
    if (!NotRealArgs(a, b) && a.value <= b.value + OrderTolerance) r = RealValue(1);
}

void ValueGreaterEqual(TValue a, TValue b, TValue& r) {
    r = EmptyValue(1);
    if (!NotRealArgs(a, b) && a.value >= b.value - OrderTolerance) r = RealValue(1);
}

void ValueEqual(TValue a, TValue b, TValue& r) {
    // Different kinds give the incompatible dimension 0, not false.
    if (a.dimension != b.dimension)
        r = EmptyValue(0);
    else if (a.effective && b.effective && PartsEqual(a, b))
        r = TrueLike(a);
    else
        r = EmptyValue(a.dimension);
}

void ValueNotEqual(TValue a, TValue b, TValue& r) {
    if (a.dimension != b.dimension)
        r = EmptyValue(0);
    else if (a.effective && b.effective && !PartsEqual(a, b))
        r = TrueLike(a);
    else
        r = EmptyValue(a.dimension);
}

void ValueAnd(TValue a, TValue b, int& which, TValue& r) {
    r = EmptyValue(a.dimension);
    which = -1;
    // Both must be defined; the larger value is returned, so 2 and 5 give 5 with which = 2.
    if (!a.effective || !b.effective) return;
    if (a.value >= b.value) {
        r = a;
        which = 1;
    } else {
        r = b;
        which = 2;
    }
}

void ValueOr(TValue a, TValue b, int& which, TValue& r) {
    r = EmptyValue(a.dimension);
    which = -1;
    // One defined operand is enough: an undefined b hands back a, an undefined a hands back b, and
    // with both defined the larger wins, a on ties.
    if (a.effective && (!b.effective || a.value >= b.value)) {
        r = a;
        which = 1;
    } else if (b.effective) {
        r = b;
        which = 2;
    }
}

void ValueNot(TValue a, TValue& r) {
    // Inverts definedness: an undefined value gives 1, a defined one gives an undefined value;
    // dimension 0 becomes a real.
    r = TValue{a.dimension == 0 ? std::uint8_t(1) : a.dimension, 1, 0, !a.effective};
}
