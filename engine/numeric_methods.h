// Numerical procedures of the formula language over a sampled formula: derivatives, the
// integral function, path, polynomial coefficients and the roots of an equation of degree four
// or less. Every failure gives an undefined value; nothing is reported.
#pragma once

#include "core/numeric.h"
#include "core/tvalue.h"
#include "engine/real_sampler.h"

#include <array>
#include <span>

// f' (Mode 1) or f'' (Mode 2) at X of the formula F(x), from seven samples with step
// DerivativeStep, retried once with FallbackStep when a sample is undefined.
void DerivativeOf(int Mode, RealSampler F, const TValue& X, Extended FallbackStep, TValue& R);

// The integral of F from 0 to X, defined only where F agrees with its degree-8 interpolant on
// the interval from X to 5 (|X| <= 1) or to 0.
void IntegralFunctionOf(RealSampler F, const TValue& X, TValue& R);

// path(T, points...): the polynomial through the points (pairs x + iy) at x = T. The order of
// the points does not matter; any number of points is used.
void PathValue(const TValue& T, std::span<const TValue> Points, TValue& R);

// Coefficients of x^0..x^6 of a polynomial of degree six or less, exact on the integers -3..3.
// AtZero samples with y = z = w = 0 (the polynomial test), AtX with y at its current value.
// False, and all coefficients 0, when the formula is no such polynomial.
bool PolynomialCoefficientsOf(RealSampler AtZero, RealSampler AtX, std::array<Extended, 7>& Coef);

// Root number N (ascending) of F(x) = 0 when F is a polynomial of degree four or less.
void SolveFromSamples(RealSampler F, int N, TValue& R);
