// Closed-form roots of real polynomials up to degree four, one root at a time by its number.
// Roots are numbered from 1 in ascending order of the real part. A real root is a number, a
// complex root (only with ComplexMode on) a pair; a missing root is the undefined number.
#pragma once

#include "core/numeric.h"
#include "core/tvalue.h"

#include <span>

// Root n of a*x^2 + b*x + c = 0 (a = 0: the linear root -c/b for every n).
void QuadraticRoot(Extended a, Extended b, Extended c, int n, TValue& r);

// Root n of a*x^3 + b*x^2 + c*x + d = 0 (a = 0: QuadraticRoot).
void CubicRoot(Extended a, Extended b, Extended c, Extended d, int n, TValue& r);

// Root n of a4*x^4 + a3*x^3 + a2*x^2 + a1*x + a0 = 0 (a4 = 0: CubicRoot). A root number
// outside 1..4 gives the smallest real root.
void QuarticRoot(Extended a4, Extended a3, Extended a2, Extended a1, Extended a0, int n, TValue& r);

// solut4(a, b, c, d, e[, n]): root n (nearest integer, default 1) of the quartic.
// Arguments in reverse order of the formula.
void ValueSolut4(std::span<const TValue> args, TValue& r);
