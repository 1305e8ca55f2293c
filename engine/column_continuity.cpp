#include "engine/column_continuity.h"

#include "core/tvalue_arith.h"
#include "core/value_functions.h"
#include "core/value_modes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numbers>

TAContinue ColumnContinue;

void ClearColumnContinuity() {
    ColumnContinue.fill(0);
}

void ClearColumnContinuity(int Lo, int Hi) {
    Lo = std::max(Lo, TAContinue::Low());
    Hi = std::min(Hi, TAContinue::High());
    if (Lo <= Hi) std::fill(&ColumnContinue[Lo], &ColumnContinue[Hi] + 1, 0);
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

// Both operands real (near-real values reduced first, on copies; reducing leaves an undefined
// value undefined).
bool RealPair(const TValue& a, const TValue& b) {
    if (!a.effective || !b.effective) return false;
    if (a.dimension == 1 && b.dimension == 1) return true;
    TValue ra = a;
    TValue rb = b;
    return !NotRealArgs(ra, rb);
}

// a b < 0 for the numbers of two defined values, read from their bits: the signs differ and
// neither is zero. Defined values are finite and inside the value range, so their product
// neither overflows nor underflows to zero.
bool SignChanges(const Extended& a, const Extended& b) {
    std::uint64_t ma, mb;
    std::uint16_t sa, sb;
    std::memcpy(&ma, &a, sizeof ma);
    std::memcpy(&mb, &b, sizeof mb);
    std::memcpy(&sa, reinterpret_cast<const unsigned char*>(&a) + 8, sizeof sa);
    std::memcpy(&sb, reinterpret_cast<const unsigned char*>(&b) + 8, sizeof sb);
    return ((sa ^ sb) & 0x8000) != 0 && ma != 0 && mb != 0;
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
    if (A.constance) return; // the same integer part in every column
    const ColumnReader a(cols, A);
    MarkIntStepsOf(cols, [&a, &cols](int c) { return a[c - cols.lo]; });
}

void MarkTanPoles(const ColumnSpan& cols, const TAValue& A) {
    if (A.constance) return;
    const Extended period = KakuMode == 1 ? std::numbers::pi_v<Extended> : 180;
    const ColumnReader a(cols, A);
    // value / period + 0.5 passes an integer exactly at a pole; the second, negated pass catches
    // the arguments that land on an integer, which the floor of the first pass treats one-sidedly.
    for (const Extended sign : {Extended(1), Extended(-1)}) {
        MarkIntStepsOf(cols, [&a, &cols, period, sign](int c) {
            TValue v = a[c - cols.lo];
            if (v.effective) v.value = sign * (v.value / period + 0.5L);
            return v;
        });
    }
}

void MarkDivisorSignChanges(const ColumnSpan& cols, const TAValue& A, const TAValue& B) {
    if (B.constance) return; // a constant divisor never changes sign
    const ColumnReader a(cols, A);
    const ColumnReader b(cols, B);
    DivisorSignWatch watch;
    for (int i = 0; i <= cols.hi - cols.lo; ++i) watch.Step(cols.lo + i, a[i], b[i]);
}

void MarkPowerPoles(const ColumnSpan& cols, const TAValue& Base, const TAValue& Exponent) {
    // A base that keeps its sign, or a constant exponent that is not negative, makes no pole.
    if (Base.constance) return;
    if (Exponent.constance && !(Exponent.D[cols.lo].effective && Exponent.D[cols.lo].value < 0))
        return;
    const ColumnReader base(cols, Base);
    const ColumnReader exponent(cols, Exponent);
    bool previous = RealPair(base[0], exponent[0]);
    for (int i = 1; i <= cols.hi - cols.lo; ++i) {
        const bool current = RealPair(base[i], exponent[i]);
        if (previous && current && exponent[i - 1].value < 0 && exponent[i].value < 0 &&
            SignChanges(base[i - 1].value, base[i].value))
            MarkBreak(cols.lo + i);
        previous = current;
    }
}
