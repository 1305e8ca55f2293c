// The passes over whole columns of the arithmetic tokens + - · / ^, which the column kernels
// compute: one token per pass; two tokens in one pass where the second takes the first's result
// as its right operand; three, where a third takes that result as its left operand.
#pragma once

#include "core/curve_samples.h"
#include "engine/column_span.h"
#include "engine/eval_routines.h"

// + - · / ^: the tokens with a column kernel.
bool IsKernelToken(char16_t Token);

// R - Zero (the real +0) in place, R a kernel pass's result cleaned as the formula's result: the
// same as that pass's result uncleaned, then - Zero cleaned. A real well inside the range already
// is that; only the other columns are computed.
void CleanedMinusZeroColumns(const ColumnSpan& cols, const TValue& Zero, TAValue& R);

// + - ·: the kernel tokens that may take another kernel token's result in the same pass. They
// have no continuity rule of their own and are not step-valued.
bool TakesFusedOperand(char16_t Token);

// t(A, B) per column into R (R may be A or B), cleaned as the formula's result when Cleaned.
void KernelColumns(char16_t t, const ColumnSpan& cols, const TAValue& A, const TAValue& B,
                   TAValue& R, bool Cleaned);

// u(P, t(A, B)) per column in one pass into R (R may be P, A or B), for t a kernel token and u
// one that TakesFusedOperand; cleaned as the formula's result when Cleaned. The continuity rules
// of t are the caller's.
void FusedKernelColumns(char16_t t, char16_t u, const ColumnSpan& cols, const TAValue& P,
                        const TAValue& A, const TAValue& B, TAValue& R, bool Cleaned);

// · ^: the kernel tokens whose fused pair may take a third token (the terms of polynomials;
// every further kind would cost compiling time for formulas seldom met).
bool StartsChain(char16_t Token);

// + - · /: the kernel tokens that may take a fused pair's result as their left operand in the
// same pass. The caller keeps to a constant divisor, whose continuity rule adds nothing.
bool TakesChainedOperand(char16_t Token);

// v(u(P, t(A, B)), C) per column in one pass into R (R may be any operand), as
// FusedKernelColumns with t one that StartsChain and v one that TakesChainedOperand.
void ChainedKernelColumns(char16_t t, char16_t u, char16_t v, const ColumnSpan& cols,
                          const TAValue& P, const TAValue& A, const TAValue& B, const TAValue& C,
                          TAValue& R, bool Cleaned);

// sqrt sin cos exp: the one-operand functions whose pass may join the fused pass after it.
bool JoinsFusedPass(char16_t Function);

// · and ^: the kernel tokens of a fused pass that such a function may join.
bool TakesJoinedFunction(char16_t Token);

// u(f(Q), t(A, B)) per column in one pass into R (R may be Q, A or B), for f one that
// JoinsFusedPass with its routine, t one that TakesJoinedFunction (for ^, B the constant real 2
// with ComplexMode off) and u one that TakesFusedOperand; cleaned as the formula's result when
// Cleaned. The continuity rules of t are the caller's; f has none.
void JoinedKernelColumns(char16_t f, OneArgRoutine Routine, char16_t t, char16_t u,
                         const ColumnSpan& cols, const TAValue& Q, const TAValue& A,
                         const TAValue& B, TAValue& R, bool Cleaned);

// u(f(Q), C) per column in one pass into R (R may be Q or C), for f one that JoinsFusedPass with
// its routine and u one that TakesFusedOperand; cleaned as the formula's result when Cleaned.
// f and u have no continuity rules.
void FunctionThenColumns(char16_t f, OneArgRoutine Routine, char16_t u, const ColumnSpan& cols,
                         const TAValue& Q, const TAValue& C, TAValue& R, bool Cleaned);

// u(f(t(A, B)), C) per column in one pass into R (R may be A, B or C), for t and u ones that
// TakesFusedOperand and f one that JoinsFusedPass with its routine; cleaned as the formula's
// result when Cleaned.
void OperationFunctionThenColumns(char16_t t, char16_t f, OneArgRoutine Routine, char16_t u,
                                  const ColumnSpan& cols, const TAValue& A, const TAValue& B,
                                  const TAValue& C, TAValue& R, bool Cleaned);
