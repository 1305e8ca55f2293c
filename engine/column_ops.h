// The value routines of the formula language lifted to whole column arrays, with constant
// folding: an operation whose operands are all constant is computed once and filled in.
#pragma once

#include "core/curve_samples.h"
#include "core/tvalue_arith.h"
#include "engine/column_continuity.h"

#include <span>
#include <vector>

// R.D[c] := V for c = lo..hi; R is constant.
void FillSpan(const ColumnSpan& cols, const TValue& V, TAValue& R);

// Operand lists of the many-argument routines, in the reverse source order of the value library.
using ColumnArgs = std::span<const TAValue* const>;

namespace column_ops_detail {
bool AllConstant(ColumnArgs args);
// A buffer for one column's arguments that keeps its capacity between evaluations.
std::vector<TValue>& ArgBuffer(std::size_t n);
// The arguments' values at column c (a constant argument's at lo).
void Gather(const ColumnSpan& cols, ColumnArgs args, int c, std::vector<TValue>& values);
// Bit 1 at column c when a choice moved from operand prev to operand which while the two
// operands differ at both columns.
void MarkSwitch(int c, const TValue& a0, const TValue& b0, const TValue& a1, const TValue& b1);
} // namespace column_ops_detail

// Proc(a, r). R may be A: the routines take their operands by value. Flattened, like
// ApplyBinaryColumns.
template <typename Proc>
[[gnu::flatten]] void ApplyUnaryColumns(const ColumnSpan& cols, Proc proc, const TAValue& A, TAValue& R) {
    if (A.constance) {
        TValue r;
        proc(A.D[cols.lo], r);
        FillSpan(cols, r, R);
        return;
    }
    const ColumnReader a(cols, A);
    TValue* r = ColumnWriter(cols, R);
    const int n = cols.hi - cols.lo;
    for (int i = 0; i <= n; ++i) proc(a[i], r[i]);
    R.constance = false;
}

// Proc(a, b, r). R may be A or B: a constant operand is read once before the loop, and the
// routines take their operands by value. Flattened, like ApplyTernaryColumns: the column
// kernels must be inlined into the loop whole, which the compiler does not always choose to do.
template <typename Proc>
[[gnu::flatten]] void ApplyBinaryColumns(const ColumnSpan& cols, Proc proc, const TAValue& A,
                                         const TAValue& B, TAValue& R) {
    const TValue a0 = A.D[cols.lo];
    const TValue b0 = B.D[cols.lo];
    if (A.constance && B.constance) {
        TValue r;
        proc(a0, b0, r);
        FillSpan(cols, r, R);
        return;
    }
    const ColumnReader a(cols, A);
    const ColumnReader b(cols, B);
    TValue* r = ColumnWriter(cols, R);
    const int n = cols.hi - cols.lo;
    if (A.constance) {
        for (int i = 0; i <= n; ++i) proc(a0, b[i], r[i]);
    } else if (B.constance) {
        for (int i = 0; i <= n; ++i) proc(a[i], b0, r[i]);
    } else {
        for (int i = 0; i <= n; ++i) proc(a[i], b[i], r[i]);
    }
    R.constance = false;
}

namespace column_ops_detail {
// The columns lo..hi of an operand, or for a constant operand its copy Held at every column.
class HeldReader {
public:
    HeldReader(const ColumnSpan& cols, const TAValue& A, const TValue& Held)
        : p_(A.constance ? &Held : &A.D[cols.lo]), stride_(A.constance ? 0 : 1) {
        if (!A.constance) static_cast<void>(A.D[cols.hi]);
    }
    const TValue& operator[](int i) const { return p_[i * stride_]; }

private:
    const TValue* p_;
    int stride_;
};
} // namespace column_ops_detail

// Proc(p, a, b, r). R may be P, A or B: a column's operands are read before its result is
// written, and constant operands are read from copies made before the loop.
template <typename Proc>
[[gnu::flatten]] void ApplyTernaryColumns(const ColumnSpan& cols, Proc proc, const TAValue& P,
                                          const TAValue& A, const TAValue& B, TAValue& R) {
    const TValue p0 = P.D[cols.lo];
    const TValue a0 = A.D[cols.lo];
    const TValue b0 = B.D[cols.lo];
    if (P.constance && A.constance && B.constance) {
        TValue r;
        proc(p0, a0, b0, r);
        FillSpan(cols, r, R);
        return;
    }
    using column_ops_detail::HeldReader;
    const HeldReader p(cols, P, p0);
    const HeldReader a(cols, A, a0);
    const HeldReader b(cols, B, b0);
    TValue* r = ColumnWriter(cols, R);
    const int n = cols.hi - cols.lo;
    // A constant right operand (x^2, 2·x) is the common case: read from the local directly, its
    // tests are left to the loop-invariant code motion.
    if (B.constance)
        for (int i = 0; i <= n; ++i) proc(p[i], a[i], b0, r[i]);
    else
        for (int i = 0; i <= n; ++i) proc(p[i], a[i], b[i], r[i]);
    R.constance = false;
}

// Proc(p, a, b, c, r), as ApplyTernaryColumns.
template <typename Proc>
[[gnu::flatten]] void ApplyQuaternaryColumns(const ColumnSpan& cols, Proc proc, const TAValue& P,
                                             const TAValue& A, const TAValue& B, const TAValue& C,
                                             TAValue& R) {
    const TValue p0 = P.D[cols.lo];
    const TValue a0 = A.D[cols.lo];
    const TValue b0 = B.D[cols.lo];
    const TValue c0 = C.D[cols.lo];
    if (P.constance && A.constance && B.constance && C.constance) {
        TValue r;
        proc(p0, a0, b0, c0, r);
        FillSpan(cols, r, R);
        return;
    }
    using column_ops_detail::HeldReader;
    const HeldReader p(cols, P, p0);
    const HeldReader a(cols, A, a0);
    const HeldReader b(cols, B, b0);
    const HeldReader c(cols, C, c0);
    TValue* r = ColumnWriter(cols, R);
    const int n = cols.hi - cols.lo;
    for (int i = 0; i <= n; ++i) proc(p[i], a[i], b[i], c[i], r[i]);
    R.constance = false;
}

// Proc(a, b, which, r) for and/or; a switch of the chosen operand is a break unless the two
// operands agree at one of the two columns. R may not be A or B.
template <typename Proc>
void ApplySelectColumns(const ColumnSpan& cols, Proc proc, const TAValue& A, const TAValue& B,
                        TAValue& R) {
    int which = -1;
    if (A.constance && B.constance) {
        TValue r;
        proc(A.D[cols.lo], B.D[cols.lo], which, r);
        FillSpan(cols, r, R);
        return;
    }
    const ColumnReader a(cols, A);
    const ColumnReader b(cols, B);
    TValue* r = ColumnWriter(cols, R);
    const int n = cols.hi - cols.lo;
    for (int i = 0; i <= n; ++i) {
        const int prev = which;
        proc(a[i], b[i], which, r[i]);
        if (i > 0 && which != prev)
            column_ops_detail::MarkSwitch(cols.lo + i, a[i], b[i], a[i - 1], b[i - 1]);
    }
    R.constance = false;
}

// Proc(args, r). R may not be one of Args.
template <typename Proc>
void ApplyMultiColumns(const ColumnSpan& cols, Proc proc, ColumnArgs Args, TAValue& R) {
    std::vector<TValue>& values = column_ops_detail::ArgBuffer(Args.size());
    if (column_ops_detail::AllConstant(Args)) {
        column_ops_detail::Gather(cols, Args, cols.lo, values);
        TValue r;
        proc(std::span<const TValue>(values), r);
        FillSpan(cols, r, R);
        return;
    }
    for (int c = cols.lo; c <= cols.hi; ++c) {
        column_ops_detail::Gather(cols, Args, c, values);
        proc(std::span<const TValue>(values), R.D[c]);
    }
    R.constance = false;
}

// Proc(args, idx, r) for max, min and caseno; a move of the chosen argument is a break unless the
// two arguments agree at one of the two columns. R may not be one of Args.
template <typename Proc>
void ApplyMultiSelectColumns(const ColumnSpan& cols, Proc proc, ColumnArgs Args, TAValue& R) {
    std::vector<TValue>& values = column_ops_detail::ArgBuffer(Args.size());
    int idx = -1;
    if (column_ops_detail::AllConstant(Args)) {
        column_ops_detail::Gather(cols, Args, cols.lo, values);
        TValue r;
        proc(std::span<const TValue>(values), idx, r);
        FillSpan(cols, r, R);
        return;
    }
    const int n = static_cast<int>(Args.size());
    for (int c = cols.lo; c <= cols.hi; ++c) {
        const int prev = idx;
        column_ops_detail::Gather(cols, Args, c, values);
        proc(std::span<const TValue>(values), idx, R.D[c]);
        if (c > cols.lo && idx != prev && idx >= 0 && idx < n && prev >= 0 && prev < n) {
            const ColumnReader now(cols, *Args[idx]);
            const ColumnReader before(cols, *Args[prev]);
            const int i = c - cols.lo;
            column_ops_detail::MarkSwitch(c, now[i], before[i], now[i - 1], before[i - 1]);
        }
    }
    R.constance = false;
}

// Proc(t, args, r) for polygon. R may not be First or one of Args.
template <typename Proc>
void ApplyLeadMultiColumns(const ColumnSpan& cols, Proc proc, const TAValue& First, ColumnArgs Args,
                           TAValue& R) {
    std::vector<TValue>& values = column_ops_detail::ArgBuffer(Args.size());
    if (First.constance && column_ops_detail::AllConstant(Args)) {
        column_ops_detail::Gather(cols, Args, cols.lo, values);
        TValue r;
        proc(First.D[cols.lo], std::span<const TValue>(values), r);
        FillSpan(cols, r, R);
        return;
    }
    const ColumnReader first(cols, First);
    for (int c = cols.lo; c <= cols.hi; ++c) {
        column_ops_detail::Gather(cols, Args, c, values);
        proc(first[c - cols.lo], std::span<const TValue>(values), R.D[c]);
    }
    R.constance = false;
}

// Every defined column multiplied by a real factor (both parts of a complex value). R may be A.
void ScaleColumns(const ColumnSpan& cols, const TAValue& A, TAValue& R, Extended Factor);

// The height of one pixel of MainScale's y axis in world units; 0 without a coordinate system.
Extended PixelHeight();

// "=" over columns, A the difference of the two sides: 1 at the columns nearest to a sign change
// of a real A and at local minima of |A| within Eps of 0 (a touching zero), undefined elsewhere.
// Complex columns are compared with 0 one by one. R may be A.
void ZeroCrossingColumns(const ColumnSpan& cols, const TAValue& A, TAValue& R,
                         Extended Eps = PixelHeight());
