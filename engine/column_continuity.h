// Continuity flags of a column evaluation: per pixel column, the bits of the step from the previous
// column, and the rules that add them where an operation makes the curve break.
#pragma once

#include "core/curve_samples.h"
#include "core/tvalue_arith.h"
#include "engine/column_span.h"

#include <cstdint>
#include <cstring>

// Bit 1: a break certainly lies between column c - 1 and column c.
// Bit 2: the formula may jump in ways the evaluator cannot see; the drawer tests the step.
inline constexpr std::int32_t CertainBreak = 1;
inline constexpr std::int32_t PossibleBreak = 2;

// Flags are only ever added; callers clear them before a sampling.
extern TAContinue ColumnContinue;
void ClearColumnContinuity();
// Clears columns Lo..Hi only (cut to the array): for an evaluation whose flags are read in that
// range alone, where clearing the whole array would cost more than a short row.
void ClearColumnContinuity(int Lo, int Hi);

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

// The same rule a column at a time, for a pass that divides: Step(c, a, b) with column c's
// operands, before its result is written, for c = lo, lo + 1, ... in turn.
class DivisorSignWatch {
public:
    void Step(int c, const TValue& a, const TValue& b) {
        bool real = a.effective && b.effective;
        if (real && !(a.dimension == 1 && b.dimension == 1)) {
            TValue ra = a, rb = b;
            real = !NotRealArgs(ra, rb);
        }
        std::uint64_t mantissa;
        std::uint16_t se;
        std::memcpy(&mantissa, &b.value, sizeof mantissa);
        std::memcpy(&se, reinterpret_cast<const unsigned char*>(&b.value) + 8, sizeof se);
        const bool zero = mantissa == 0;
        const bool negative = (se & 0x8000) != 0;
        if (real && previousReal_ && !zero && !previousZero_ && negative != previousNegative_)
            ColumnContinue[c] |= CertainBreak;
        previousReal_ = real;
        previousZero_ = zero;
        previousNegative_ = negative;
    }

private:
    bool previousReal_ = false;
    bool previousZero_ = true;
    bool previousNegative_ = false;
};
// "^": a break where a base changes sign under a negative exponent on both columns.
void MarkPowerPoles(const ColumnSpan& cols, const TAValue& Base, const TAValue& Exponent);
