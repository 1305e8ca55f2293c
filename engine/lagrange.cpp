/*
 * Fits and evaluates a polynomial in Lagrange form. Kx holds the nodes, and Ky holds each y
 * divided by the product of its node's differences to all other nodes. A value is then the sum of
 * Ky[i]·∏(X−Kx[j]) over j ≠ i, so the nodes must be distinct. Every evaluation returns an empty
 * value while effective is false.
 */
#include "engine/lagrange.h"

#include "coords/scale_sub.h"
#include "engine/numeric_tables.h"

#include <cmath>

void TLgrComp::SetConfficient(RealSampler Func, Extended UpX, Extended LowX) {
    MaxX = UpX;
    MinX = LowX;
    effective = true;
    // The nodes run evenly from MaxX down to MinX. For example, n = 2, UpX = 4 and LowX = 0 give
    // the nodes 4, 2 and 0. With n = 0 the single node is MaxX.
    const int n = LgrDim < 0 ? 0 : LgrDim;
    Kx.assign(n + 1, 0);
    Ky.assign(n + 1, 0);
    if (MaxX == MinX) { // the zero polynomial
        // With equal bounds, Ky stays all zero. Distinct dummy nodes 0..n keep value() well
        // defined, and it returns 0.
        for (int i = 0; i <= n; ++i) Kx[i] = i;
        return;
    }
    for (int i = 0; i <= n; ++i) {
        Kx[i] = n == 0 ? MaxX : (MaxX * (n - i) + MinX * i) / n;
        const TValue s = Func(Kx[i]);
        if (s.effective)
            Ky[i] = s.value;
        else
            effective = false;
    }
    if (!effective) return;
    DivideByNodeProducts();
    effective = CheckFit(Func);
}

void TLgrComp::SetConfficientFree(std::span<const TValue> Xpoints,
                                  std::span<const TValue> Ypoints) {
    effective = false;
    // LgrDim is set before any check, so an empty input leaves it at -1 and the fit not effective.
    LgrDim = static_cast<int>(Xpoints.size()) - 1;
    if (Xpoints.empty() || Ypoints.size() != Xpoints.size()) return;
    for (std::size_t i = 0; i < Xpoints.size(); ++i)
        if (!Xpoints[i].effective || !Ypoints[i].effective) return;
    // Equal x values would divide by zero in DivideByNodeProducts, so any duplicate rejects the
    // whole set.
    for (std::size_t i = 0; i < Xpoints.size(); ++i)
        for (std::size_t j = i + 1; j < Xpoints.size(); ++j)
            if (Xpoints[i].value == Xpoints[j].value) return;
    Kx.resize(Xpoints.size());
    Ky.resize(Xpoints.size());
    for (std::size_t i = 0; i < Xpoints.size(); ++i) {
        Kx[i] = Xpoints[i].value;
        Ky[i] = Ypoints[i].value;
    }
    DivideByNodeProducts();
    effective = true;
}

void TLgrComp::DivideByNodeProducts() {
    for (std::size_t i = 0; i < Kx.size(); ++i)
        for (std::size_t j = 0; j < Kx.size(); ++j)
            if (j != i) Ky[i] /= Kx[i] - Kx[j];
}

TValue TLgrComp::value(Extended X) const {
    if (!effective) return EmptyValue(1);
    Extended sum = 0;
    for (std::size_t i = 0; i < Kx.size(); ++i) {
        Extended term = Ky[i];
        for (std::size_t j = 0; j < Kx.size(); ++j)
            if (j != i) term *= X - Kx[j];
        sum += term;
    }
    return RealValue(sum);
}

TAValue TLgrComp::Avalue(const TAValue& X, const ScaleSubT& ScaleX) const {
    TAValue r;
    // Only the sample columns inside both the scale's range and the sample range are filled. The
    // others keep the default of a fresh TAValue.
    const int first = ScaleX.VLow < FirstSampleColumn ? FirstSampleColumn : ScaleX.VLow;
    const int last = ScaleX.VHigh > LastSampleColumn ? LastSampleColumn : ScaleX.VHigh;
    for (int c = first; c <= last; ++c)
        r.D[c] = X.D[c].effective ? value(X.D[c].value) : EmptyValue(1);
    r.constance = false;
    return r;
}

TValue TLgrComp::Integrate(const TValue& X) const {
    if (!effective || !X.effective) return EmptyValue(1);
    constexpr int n = 8;
    Extended sum = 0;
    for (int i = 0; i <= n; ++i) {
        // Takes nine values at equal steps from X down to 0 and weights them by NewtonCotes9. Any
        // invalid sample makes the whole result empty.
        const TValue v = value(X.value * (n - i) / n);
        if (!v.effective) return EmptyValue(1);
        sum += NewtonCotes9[i] * v.value;
    }
    return RealValue(X.value * sum / NewtonCotes9Div);
}

bool TLgrComp::CheckFit(RealSampler Func) const {
    for (const Extended f : CheckFitFractions) {
        const Extended x = MinX + f * (MaxX - MinX);
        const TValue s = Func(x);
        if (!s.effective) return false;
        const TValue p = value(x);
        // The negated comparison also rejects a NaN difference. The fit holds only if every sample
        // at CheckFitFractions of [MinX, MaxX] is within the tolerance.
        if (!p.effective || !(std::fabs(p.value - s.value) < CheckFitTolerance)) return false;
    }
    return true;
}
