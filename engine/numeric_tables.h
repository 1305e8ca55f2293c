// Fixed tables of the numerical methods: the derivative samples and weights, the 9-point
// Newton-Cotes weights and the test points of the polynomial test.
#pragma once

#include "core/bounded_array.h"
#include "core/numeric.h"

#include <array>

class ScaleSubT;

// Row 0: sample positions in units of the step h; rows 1 and 2: weights of the first and second
// derivative (Richardson extrapolation of central differences with steps h, h/2, h/4).
extern BoundedArray<BoundedArray<Extended, 0, 6>, 0, 2> DerivTable;
inline const BoundedArray<Extended, 0, 6>& DerivOffsets() {
    return DerivTable[0];
}
inline const BoundedArray<Extended, 0, 6>& Deriv1Weights() {
    return DerivTable[1];
}
inline const BoundedArray<Extended, 0, 6>& Deriv2Weights() {
    return DerivTable[2];
}

void InitDerivativeTable();

// The first derivative step: 1/64.
inline constexpr Extended DerivativeStep = 1.0L / 64;
// The step after a failed first try: a tenth of a pixel of the x axis in world units; 1/64
// while the axis has no pixels yet (VHigh < 1) or its range is unusable.
Extended FallbackDerivativeStep(const ScaleSubT& X);

// 9-point closed Newton-Cotes rule on [0, X]: X * sum(NewtonCotes9[i] * v_i) / NewtonCotes9Div.
inline constexpr std::array<Extended, 9> NewtonCotes9{989,   5888, -928, 10496, -4540,
                                                      10496, -928, 5888, 989};
inline constexpr Extended NewtonCotes9Div = 28350;

// Fractions of the interval at which the polynomial test compares formula and interpolant, in
// the order they are tried, and its tolerance.
inline constexpr std::array<Extended, 9> CheckFitFractions{0.42L, 0.69L, 0.09L, 0.57L, 0.79L,
                                                           0.92L, 0.31L, 0.68L, 0.48L};
inline constexpr Extended CheckFitTolerance = 1E-8L;
