// Continuity flags of a column evaluation: per pixel column, the bits of the step from the previous
// column, and the rules that add them where an operation makes the curve break.
#pragma once

#include "core/curve_samples.h"
#include "engine/column_span.h"

// Bit 1: a break certainly lies between column c - 1 and column c.
// Bit 2: the formula may jump in ways the evaluator cannot see; the drawer tests the step.
inline constexpr std::int32_t CertainBreak = 1;
inline constexpr std::int32_t PossibleBreak = 2;

// Flags are only ever added; callers clear them before a sampling.
extern TAContinue ColumnContinue;
void ClearColumnContinuity();

// The rules add bit 1 to columns lo + 1..hi only.
// Results of step-valued operations: a break where two defined real neighbours differ.
void MarkValueChanges(const ColumnSpan& cols, const TAValue& A);
// frc: a break where the integer part of its argument changes.
void MarkIntSteps(const ColumnSpan& cols, const TAValue& A);
// tan: a break where an odd multiple of half the period (in the angle unit in force) lies in the
// closed interval between two neighbouring arguments.
void MarkTanPoles(const ColumnSpan& cols, const TAValue& A);
// "/": a break where the real divisor changes sign between two columns (A the dividend).
void MarkDivisorSignChanges(const ColumnSpan& cols, const TAValue& A, const TAValue& B);
// "^": a break where a base changes sign under a negative exponent on both columns.
void MarkPowerPoles(const ColumnSpan& cols, const TAValue& Base, const TAValue& Exponent);
