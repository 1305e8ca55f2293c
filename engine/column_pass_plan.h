// How the column evaluator groups neighbouring tokens of a compiled string into passes over the
// columns. Every pass reads and writes whole column arrays, so on long columns the memory traffic,
// not the arithmetic, sets the cost of a formula: where an intermediate result feeds only the
// next token, the tokens run in one pass and that array is never stored and read back. Only the
// arithmetic kernels (+ - · / ^) fuse; every other token runs alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

enum class TPassShape : std::uint8_t {
    // t alone.
    Single,
    // P A B t u: a kernel token t whose result the next token u (+ - ·) takes as its right
    // operand, P below t's operands as its left: u(P, t(A, B)) in one pass.
    Fused,
    // P A B t u C v: a fused pair starting with · or ^ (the terms of polynomials), then a plain
    // operand C and v (+ - · /) taking the pair's result and C. A divisor C only when constant:
    // a varying one has a continuity rule that the chained pass does not apply.
    Chained,
};

struct TPassPlanInput {
    std::u16string_view Exec;
    std::size_t Pos = 0; // the two-operand token t
    std::size_t To = 0;  // the end of the tokens being run
    int StackCount = 0;  // operands on the stack before t
    // Parameter k (index from the first parameter) is read as a value of its own, not by
    // evaluating its definition, in this evaluation.
    std::function<bool(int)> ParameterIsPlain;
};

TPassShape PlanPass(const TPassPlanInput& In);

// Q f A B t u with the one-operand function f at Pos and Q on the stack: A and B push without
// evaluating anything and t u form a fused pass (not a chained one) that f's pass may join, so
// that f(Q) never passes through a column array.
bool FunctionJoinsPass(const TPassPlanInput& In);

// Q f C u with the one-operand function f at Pos and Q on the stack: C pushes without evaluating
// anything and u (+ - ·) takes f's result as its left operand and C, and would run alone, so that
// f's pass may join u's and f(Q) never passes through a column array.
bool FunctionTakesOperand(const TPassPlanInput& In);

// A B t f C u with the kernel token t at Pos: t (+ - ·) would run alone and its result is Q of
// FunctionTakesOperand at f, so that t's pass may join f's and u's and t(A, B) never passes
// through a column array either.
bool OperationTakesFunction(const TPassPlanInput& In);
