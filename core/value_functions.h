// The formula language's elementary and special functions, constants and selection functions on
// TValue. Same calling convention as the arithmetic: operands by value, result last; variable
// argument lists in reverse order of the formula. Nothing throws: outside the domain, for a wrong
// kind or an undefined operand the result is undefined.
#pragma once

#include "core/tvalue_arith.h"

#include <cstdint>
#include <span>

// Helpers shared with other parts of the library and the renderer.
Extended FloorEps(Extended x);      // floor(x + 1E-9)
Extended RoundHalfAway(Extended x); // halves away from zero
std::int32_t GcdInt(std::int32_t a, std::int32_t b);
Extended ValueModulus(TValue a, int root);
Extended CbrtReal(Extended x);
Extended StirlingSeries(Extended x);
Extended GammaReal(Extended x); // not finite at the poles and beyond the range of Extended
void ComplexMulRaw(Extended ar, Extended ai, Extended br, Extended bi, Extended& rr, Extended& ri);
void ComplexIntPower(TValue a, std::int32_t n, TValue& r);
void RealIntPower(Extended x, std::int32_t n, TValue& r);
void RealPower(TValue m, TValue b, TValue& r);

// Trigonometric functions and their inverses; angles follow KakuMode for real arguments.
void ValueSin(TValue a, TValue& r);
void ValueCos(TValue a, TValue& r);
void ValueTan(TValue a, TValue& r);
void ValueArcSin(TValue a, TValue& r);
void ValueArcCos(TValue a, TValue& r);
void ValueArcTan(TValue a, TValue& r);
void ValueRoll(TValue a, TValue& r);
void ValueDegree(TValue a, TValue& r);

// Exponentials, logarithms, roots and powers.
void ValueExp(TValue a, TValue& r);
void ValueLn(TValue a, TValue& r);
void ValueLog(TValue a, TValue& r);
void ValueLogBase(TValue b, TValue x, TValue& r);
void ValueSqrt(TValue a, TValue& r);
void ValueCbrt(TValue a, TValue& r);
void ValuePower(TValue a, TValue b, TValue& r);
void ValueCosh(TValue a, TValue& r);
void ValueSinh(TValue a, TValue& r);
void ValueTanh(TValue a, TValue& r);

// Magnitude, sign and conjugate.
void ValueAbs(TValue a, TValue& r);
void ValueSign(TValue a, TValue& r);
void ValueConj(TValue a, TValue& r);

// Integer functions.
void ValueInt(TValue a, TValue& r);
void ValueFrc(TValue a, TValue& r);
void ValueRound(TValue a, TValue& r);
void ValueRnd(TValue a, TValue& r);
void ValueMod(TValue a, TValue b, TValue& r);
void ValueGcd(TValue a, TValue b, TValue& r);
void ValueLcm(TValue a, TValue b, TValue& r);
void ValueNCr(TValue n, TValue k, TValue& r);
void ValueNPr(TValue n, TValue k, TValue& r);
void ValueFactorial(TValue a, TValue& r);

// Special functions.
void ValueGamma(TValue a, TValue& r);
void ValueBeta(TValue a, TValue b, TValue& r);

// Constants.
void ValuePi(TValue& r);
void ValueE(TValue& r);
void ValueI(TValue& r);

// Selection over argument lists (args in reverse order of the formula).
void ValueMax(std::span<const TValue> args, int& idx, TValue& r);
void ValueMin(std::span<const TValue> args, int& idx, TValue& r);
void ValueCaseno(std::span<const TValue> args, int& idx, TValue& r);
void ValueExecno(std::span<const TValue> args, TValue& r);
