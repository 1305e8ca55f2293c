#include "engine/column_ops.h"

#include "coords/scale.h"

#include <cmath>

void FillSpan(const ColumnSpan& cols, const TValue& V, TAValue& R) {
    for (int c = cols.lo; c <= cols.hi; ++c) R.D[c] = V;
    R.constance = true;
}

namespace column_ops_detail {

bool AllConstant(ColumnArgs args) {
    for (const TAValue* a : args)
        if (!a->constance) return false;
    return true;
}

std::vector<TValue>& ArgBuffer(std::size_t n) {
    // Nested calls of different routines each fill the buffer before they use it, and the
    // value routines never call back into the column operations.
    static std::vector<TValue> buffer;
    buffer.resize(n);
    return buffer;
}

void Gather(const ColumnSpan& cols, ColumnArgs args, int c, std::vector<TValue>& values) {
    for (std::size_t i = 0; i < args.size(); ++i)
        values[i] = args[i]->D[args[i]->constance ? cols.lo : c];
}

void MarkSwitch(int c, const TValue& a0, const TValue& b0, const TValue& a1, const TValue& b1) {
    TValue here, before;
    ValueEqual(a0, b0, here);
    ValueEqual(a1, b1, before);
    if (!here.effective && !before.effective) ColumnContinue[c] |= CertainBreak;
}

} // namespace column_ops_detail

namespace {

// Overflow to infinity leaves the column undefined.
TValue Scaled(const TValue& v, Extended factor) {
    if (!v.effective) return v;
    if (v.dimension == 1) return RealValue(v.value * factor);
    TValue r = ComplexValue(v.value * factor, v.Ivalue * factor);
    r.dimension = v.dimension;
    return r;
}

} // namespace

void ScaleColumns(const ColumnSpan& cols, const TAValue& A, TAValue& R, Extended Factor) {
    if (A.constance) {
        FillSpan(cols, Scaled(A.D[cols.lo], Factor), R);
        return;
    }
    for (int c = cols.lo; c <= cols.hi; ++c) R.D[c] = Scaled(A.D[c], Factor);
    R.constance = false;
}

Extended PixelHeight() {
    return MainScale != nullptr ? MainScale->y.VtoWRE(1) : 0;
}

void ZeroCrossingColumns(const ColumnSpan& cols, const TAValue& A, TAValue& R, Extended Eps) {
    const int lo = cols.lo;
    const int hi = cols.hi;
    // A constant A is read from a copy: R may be A, and R's column lo is written first.
    const TValue a0 = A.D[lo];
    const ColumnReader columns(cols, A);
    const auto a = [&](int i) { return A.constance ? a0 : columns[i]; };
    const int n = hi - lo;
    TValue Zero = RealValue(0);
    Zero.dimension = a(n > 0 ? 1 : 0).dimension;
    if (a(0).dimension != 1) {
        for (int i = 0; i <= n; ++i) ValueEqual(a(i), Zero, R.D[lo + i]);
        R.constance = false;
        return;
    }
    // Columns are written behind the reading position, so the previous value is kept aside.
    TValue prev = a(0);
    const TValue last = a(n);
    ValueEqual(a(0), Zero, R.D[lo]);
    for (int i = 1; i < n; ++i) {
        const TValue here = a(i);
        const TValue next = a(i + 1);
        TValue r = EmptyValue(here.dimension);
        if (here.effective) {
            const Extended h = here.value;
            const Extended ah = std::fabs(h);
            const bool hasPrev = prev.effective;
            const bool hasNext = next.effective;
            const Extended p = prev.value;
            const Extended nx = next.value;
            const bool crossing = h == 0 || (hasPrev && p * h < 0 && std::fabs(p) > ah) ||
                                  (hasNext && nx * h < 0 && std::fabs(nx) > ah);
            const bool touching =
                hasPrev && hasNext && ah <= Eps && ah < std::fabs(p) && std::fabs(nx) > ah;
            if (crossing || touching) r = RealValue(1);
        }
        prev = here;
        R.D[lo + i] = r;
    }
    if (n > 0) ValueEqual(last, Zero, R.D[hi]);
    R.constance = false;
}
