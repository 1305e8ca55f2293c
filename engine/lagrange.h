// Lagrange interpolation of one real function: the polynomial of degree LgrDim through sampled
// or given points, its value and its integral from 0. The numerical methods create one per use.
#pragma once

#include "core/curve_samples.h"
#include "core/numeric.h"
#include "core/tvalue.h"
#include "engine/real_sampler.h"

#include <span>
#include <vector>

class ScaleSubT;

class TLgrComp {
public:
    // Degree n; nodes 0..n are used. Set before SetConfficient or SetConfficientFree.
    int LgrDim = 0;
    // Nodes and the pre-divided coefficients y_i / prod_{j != i}(x_i - x_j), sized by LgrDim
    // when the interpolant is prepared, so any number of points fits.
    std::vector<Extended> Kx;
    std::vector<Extended> Ky;
    bool effective = false;
    Extended MaxX = 0;
    Extended MinX = 0;

    // Samples Func on LgrDim + 1 equally spaced nodes from UpX (node 0) to LowX (node n);
    // effective tells whether Func passed the polynomial test (CheckFit).
    void SetConfficient(RealSampler Func, Extended UpX, Extended LowX);
    // Interpolates through the given points (real parts only); LgrDim becomes their count - 1.
    void SetConfficientFree(std::span<const TValue> Xpoints, std::span<const TValue> Ypoints);

    TValue value(Extended X) const;
    // value at every pixel column of ScaleX.
    TAValue Avalue(const TAValue& X, const ScaleSubT& ScaleX) const;
    // Integral of the interpolant from 0 to X by the 9-point closed Newton-Cotes rule, exact for
    // LgrDim <= 8.
    TValue Integrate(const TValue& X) const;

private:
    bool CheckFit(RealSampler Func) const;
    void DivideByNodeProducts();
};
