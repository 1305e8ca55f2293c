// The numerical methods over compiled formulas, as the scalar evaluator calls them: each
// samples the formula through the evaluator and hands the samples to numeric_methods.
#pragma once

#include "core/formula_records.h"
#include "core/tvalue.h"
#include "engine/evaluator.h"

#include <array>

// f' (Mode 1) or f'' (Mode 2) of user function G in x; y, z and w stay fixed.
void EvaluateDerivative(int Mode, const TTarvikfunction& G, const TValue& X, const TValue& Y,
                        const TValue& Z, const TValue& W, int Depth, TValue& R);
// The integral function F(X) of user function G: the integral of G from 0 to X.
void EvaluateIntegralFunction(const TTarvikfunction& G, const TValue& X, const TValue& Y,
                              const TValue& Z, const TValue& W, int Depth, TValue& R);
// Coefficients of x^0..x^6 of F; N is not used (callers pass 6).
bool PolynomialCoefficients(const TFormulaView& F, std::array<Extended, 7>& Coef, int N = 6);
// cof: the coefficient of x^N of F.
void CoefficientValue(int N, const TFormulaView& F, TValue& R);
// sol: root number N of the equation F (its last "=" read as "-").
void SolveEquationRoot(const TFormulaView& F, int N, const TValue& Y, const TValue& Z,
                       const TValue& W, TValue& R);

// Puts the procedures above and PathValue into the scalar evaluator's hooks.
void InstallNumericMethods();
