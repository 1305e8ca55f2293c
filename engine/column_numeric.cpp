/*
 * Computes three column operations that need more than one value per column: a path through given
 * points by Lagrange interpolation, first and second derivatives by weighted finite differences,
 * and integrals read off one Lagrange fit. The derivative and the integral evaluate the nested
 * formula G over the whole span at Depth + 1 into pooled column buffers, then fill R column by
 * column. Any input they cannot use leaves the affected columns, or the whole span, as undefined
 * reals. Each operation marks R as varying between columns.
 */
#include "engine/column_numeric.h"

#include "coords/scale.h"
#include "core/tvalue_arith.h"
#include "engine/column_pool.h"
#include "engine/eval_stop.h"
#include "engine/lagrange.h"
#include "engine/numeric_tables.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The path keeps at most this many points, as the scalar path does through the compiler's
// argument limit.
constexpr std::size_t MaxPathPoints = 22;

// The first derivative's step: a quarter of a pixel of MainScale's x axis in world units, at
// most 1/64; the second derivative always uses 1/64.
Extended DerivativeColumnStep(int Mode) {
    // Mode 2, a missing scale or an axis of under one pixel keeps the fixed step. For example, x
    // from 0 to 10 over 400 pixels gives 10 / 400 / 4 = 0.00625, below 1/64, so h = 0.00625.
    if (Mode != 1 || !MainScale || MainScale->x.VHigh < 1) return DerivativeStep;
    const ScaleSubT& x = MainScale->x;
    const Extended h = ((x.High - x.Low) / x.VHigh) / 4;
    // A reversed or empty axis (High <= Low) or an overflowing quotient falls back to the fixed
    // step.
    if (!std::isfinite(h) || h <= 0) return DerivativeStep;
    return std::min(h, DerivativeStep);
}

} // namespace

void PathColumns(const ColumnSpan& cols, const TAValue& Xs, ColumnArgs Points, TAValue& R) {
    // Fewer than two points cannot be fitted, and more would not fit the fixed arrays.
    if (Points.size() < 2 || Points.size() > MaxPathPoints) {
        FillSpan(cols, EmptyValue(1), R);
        return;
    }
    std::array<TValue, MaxPathPoints> xs;
    std::array<TValue, MaxPathPoints> ys;
    for (std::size_t k = 0; k < Points.size(); ++k) {
        // The points are read from the first column only, so one fit serves the whole span. Each
        // point is a complex value whose real part is x and whose imaginary part is y.
        const TValue& p = Points[k]->D[cols.lo];
        if (!p.effective || p.dimension != 2) {
            FillSpan(cols, EmptyValue(1), R);
            return;
        }
        xs[k] = RealValue(p.value);
        ys[k] = RealValue(p.Ivalue);
    }
    TLgrComp lgr;
    lgr.SetConfficientFree(std::span<const TValue>(xs.data(), Points.size()),
                           std::span<const TValue>(ys.data(), Points.size()));
    const ColumnReader x(cols, Xs);
    for (int c = cols.lo; c <= cols.hi; ++c) {
        const TValue& t = x[c - cols.lo];
        // A column whose x is undefined or not real gets no value from the fit.
        R.D[c] = t.effective && t.dimension == 1 ? lgr.value(t.value) : EmptyValue(1);
    }
    R.constance = false;
}

void DerivativeColumns(int Mode, const TTarvikfunction& G, const ColumnInputs& in, const TAValue& X,
                       const TAValue& Y, const TAValue& Z, const TAValue& W, int Depth,
                       TAValue& R) {
    const ColumnSpan& cols = in.cols;
    if ((Mode != 1 && Mode != 2) || EvalStopAsked()) {
        FillSpan(cols, EmptyValue(1), R);
        return;
    }
    const Extended h = DerivativeColumnStep(Mode);
    const TFormulaView g(G);
    PooledColumns centre;
    PooledColumns shifted;
    PooledColumns sample;
    // The centre sample is offset 3, which the loop below skips.
    EvaluateColumnSpan(g, in, X, Y, Z, W, Depth + 1, *centre);
    // R accumulates the weighted differences of the side samples to the centre sample: each
    // row of weights sums to 0, so this is the same sum without cancelling the function's level.
    const ColumnReader s3(cols, *centre);
    for (int c = cols.lo; c <= cols.hi; ++c) {
        const TValue& v = s3[c - cols.lo];
        R.D[c] = TValue{v.dimension, 0, 0, v.effective};
    }
    const auto& weights = Mode == 1 ? Deriv1Weights() : Deriv2Weights();
    const ColumnReader x(cols, X);
    for (int k = 0; k <= 6; ++k) {
        if (k == 3) continue;
        const Extended offset = DerivOffsets()[k] * h;
        for (int c = cols.lo; c <= cols.hi; ++c) {
            const TValue& v = x[c - cols.lo];
            shifted->D[c] = v.effective ? RealValue(v.value + offset) : EmptyValue(1);
        }
        shifted->constance = false;
        EvaluateColumnSpan(g, in, *shifted, Y, Z, W, Depth + 1, *sample);
        const ColumnReader s(cols, *sample);
        for (int c = cols.lo; c <= cols.hi; ++c) {
            TValue& acc = R.D[c];
            // Once a column turns undefined it stays so through the remaining offsets.
            if (!acc.effective) continue;
            const TValue& side = s[c - cols.lo];
            const TValue& mid = s3[c - cols.lo];
            if (!side.effective) {
                // A single undefined side sample makes that column's derivative undefined, keeping
                // its dimension.
                acc = EmptyValue(acc.dimension);
                continue;
            }
            acc.value += weights[k] * (side.value - mid.value);
            acc.Ivalue += weights[k] * (side.Ivalue - mid.Ivalue);
        }
    }
    for (int c = cols.lo; c <= cols.hi; ++c) {
        TValue& acc = R.D[c];
        if (!acc.effective) continue;
        const std::uint8_t dim = acc.dimension;
        // The weighted sum is divided by h here, and for the second derivative by h once more,
        // giving h².
        TValue d = ComplexValue(acc.value / h, dim == 2 ? acc.Ivalue / h : 0);
        if (d.effective) {
            d.dimension = dim;
            if (Mode == 2) d = DivValueByReal(d, h);
        }
        acc = d;
    }
    R.constance = false;
}

void IntegralColumns(const TTarvikfunction& G, const ColumnInputs& in, const TAValue& X,
                     const TAValue& Y, const TAValue& Z, const TAValue& W, int Depth, TAValue& R) {
    const ColumnSpan& cols = in.cols;
    // Filling first means every early return below leaves all columns undefined.
    FillSpan(cols, EmptyValue(1), R);
    R.constance = false;
    // The fit and the test for undefined columns take every column at once.
    if (RefuseStrips()) return;
    const TFormulaView g(G);
    PooledColumns v;
    EvaluateColumnSpan(g, in, X, Y, Z, W, Depth + 1, *v);
    // One fit serves every column: its interval holds 0, where the integral starts, and every
    // column's x.
    Extended low = 0;
    Extended high = 0;
    const ColumnReader x(cols, X);
    const ColumnReader gv(cols, *v);
    for (int c = cols.lo; c <= cols.hi; ++c) {
        const TValue& xc = x[c - cols.lo];
        // One undefined x or formula value leaves the whole span undefined, since the single fit
        // must cover every column.
        if (!xc.effective || !gv[c - cols.lo].effective) return;
        low = std::min(low, xc.value);
        high = std::max(high, xc.value);
    }
    // Y, Z and W are read from the first column only, because one fit cannot vary them per column.
    const TValue y = Y.D[cols.lo];
    const TValue z = Z.D[cols.lo];
    const TValue w = W.D[cols.lo];
    TLgrComp lgr;
    lgr.LgrDim = 8;
    lgr.SetConfficient(
        [&](Extended t) {
            TValue s;
            NestedOutcome(EvaluateFormula(g, RealValue(t), y, z, w, false, Depth, s));
            return s;
        },
        high, low);
    // A failed fit leaves every column undefined.
    if (!lgr.effective) return;
    for (int c = cols.lo; c <= cols.hi; ++c) R.D[c] = lgr.Integrate(x[c - cols.lo]);
}
