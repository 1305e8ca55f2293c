#include "engine/column_continuity.h"

#include "core/tvalue_arith.h"
#include "core/value_functions.h"
#include "core/value_modes.h"

#include <numbers>

TAContinue ColumnContinue;

void ClearColumnContinuity() {
    ColumnContinue.fill(0);
}

namespace {

void MarkBreak(int c) {
    ColumnContinue[c] |= CertainBreak;
}

bool IsDefinedReal(const TValue& v) {
    return v.effective && v.dimension == 1;
}

// A NaN makes the comparison unordered, which counts as a change.
bool RealsDiffer(const TValue& a, const TValue& b) {
    return !(a.value == b.value);
}

// The integer parts of the argument sequence value(c) over the span, flagged where they change.
template <typename Arg> void MarkIntStepsOf(const ColumnSpan& cols, Arg arg) {
    TValue prev;
    ValueInt(arg(cols.lo), prev);
    for (int c = cols.lo + 1; c <= cols.hi; ++c) {
        TValue here;
        ValueInt(arg(c), here);
        if (IsDefinedReal(prev) && IsDefinedReal(here) && RealsDiffer(prev, here)) MarkBreak(c);
        prev = here;
    }
}

// Both operand pairs real (near-real values reduced on copies).
bool RealPair(TValue a, TValue b) {
    return !NotRealArgs(a, b);
}

bool SignChanges(Extended a, Extended b) {
    const Extended p = a * b;
    return p < 0 || std::isnan(p);
}

} // namespace

void MarkValueChanges(const ColumnSpan& cols, const TAValue& A) {
    if (A.constance) return;
    for (int c = cols.lo + 1; c <= cols.hi; ++c) {
        const TValue& a = A.D[c - 1];
        const TValue& b = A.D[c];
        if (IsDefinedReal(a) && IsDefinedReal(b) && RealsDiffer(a, b)) MarkBreak(c);
    }
}

void MarkIntSteps(const ColumnSpan& cols, const TAValue& A) {
    MarkIntStepsOf(cols, [&A](int c) { return A.D[c]; });
}

void MarkTanPoles(const ColumnSpan& cols, const TAValue& A) {
    const Extended period = KakuMode == 1 ? std::numbers::pi_v<Extended> : 180;
    // value / period + 0.5 passes an integer exactly at a pole; the second, negated pass catches
    // the arguments that land on an integer, which the floor of the first pass treats one-sidedly.
    for (const Extended sign : {Extended(1), Extended(-1)}) {
        MarkIntStepsOf(cols, [&A, period, sign](int c) {
            TValue v = A.D[c];
            if (v.effective) v.value = sign * (v.value / period + 0.5L);
            return v;
        });
    }
}

void MarkDivisorSignChanges(const ColumnSpan& cols, const TAValue& A, const TAValue& B) {
    for (int c = cols.lo + 1; c <= cols.hi; ++c) {
        if (!RealPair(A.D[c - 1], B.D[c - 1]) || !RealPair(A.D[c], B.D[c])) continue;
        if (SignChanges(B.D[c - 1].value, B.D[c].value)) MarkBreak(c);
    }
}

void MarkPowerPoles(const ColumnSpan& cols, const TAValue& Base, const TAValue& Exponent) {
    for (int c = cols.lo + 1; c <= cols.hi; ++c) {
        if (!RealPair(Base.D[c - 1], Exponent.D[c - 1]) || !RealPair(Base.D[c], Exponent.D[c]))
            continue;
        if (Exponent.D[c - 1].value < 0 && Exponent.D[c].value < 0 &&
            SignChanges(Base.D[c - 1].value, Base.D[c].value))
            MarkBreak(c);
    }
}
