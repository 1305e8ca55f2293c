/*
 * Decides, from the token string alone, whether a two-operand token runs alone, fused with the
 * next token or chained with one more operand, and whether a one-operand function may join such a
 * pass. Each test checks token classes, the stack count and the room left before To. It then moves
 * Pos to the token the join depends on and asks PlanPass again, with the stack count that those
 * pushes or pops leave. OperationTakesFunction builds on FunctionTakesOperand, and both function
 * tests build on PlanPass.
 */
#include "engine/column_pass_plan.h"

#include "engine/column_kernel_passes.h"
#include "engine/eval_routines.h"
#include "engine/evaluator.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"
#include "engine/token_values.h"

#include <algorithm>

namespace {

// A token that pushes its value without evaluating anything, so that it may be pushed ahead of
// the pass of the tokens before it; Constant when its value is the same in every column.
bool IsPlainOperand(char16_t t, const std::function<bool(int)>& ParameterIsPlain,
                    bool& Constant) {
    const TTokenAction action = ClassifyToken(t, RoutineTables());
    // Constant starts true, so constant slots and tokens with a fixed value report it; only x, y,
    // z, w and parameters clear it.
    Constant = true;
    if (action == TTokenAction::ConstantSlot) return true;
    if (action != TTokenAction::Variable) return false;
    TValue fixed;
    if (FixedTokenValue(t, fixed)) return true;
    Constant = false;
    if (t == tk::x || t == tk::y || t == tk::z || t == tk::w) return true;
    return ParameterIsPlain(TokenIndexFromFirstParam(t));
}

} // namespace

TPassShape PlanPass(const TPassPlanInput& In) {
    const std::u16string_view s = In.Exec;
    const std::size_t end = std::min(In.To, s.size());
    const std::size_t t = In.Pos;
    const TRoutineTables& routines = RoutineTables();
    // u takes t's result and the operand below t's two.
    if (!(IsKernelToken(s[t]) && In.StackCount >= 3 && t + 1 < end &&
          TakesFusedOperand(s[t + 1]) &&
          ClassifyToken(s[t + 1], routines) == TTokenAction::TwoArg))
        return TPassShape::Single;
    // C is pushed onto the stack before the pass takes its operands: it needs room there.
    bool constant = false;
    // Tokens sit at t, u at t+1, C at t+2 and v at t+3, so with t at 5 a To of 9 allows the chain
    // and a To of 8 leaves the pair Fused.
    if (StartsChain(s[t]) && t + 3 < end && In.StackCount < OperandStackSize &&
        TakesChainedOperand(s[t + 3]) && IsPlainOperand(s[t + 2], In.ParameterIsPlain, constant) &&
        (constant || s[t + 3] != tk::Slash) &&
        ClassifyToken(s[t + 3], routines) == TTokenAction::TwoArg)
        return TPassShape::Chained;
    return TPassShape::Fused;
}

bool FunctionJoinsPass(const TPassPlanInput& In) {
    const std::u16string_view s = In.Exec;
    const std::size_t f = In.Pos;
    const std::size_t end = std::min(In.To, s.size());
    bool constant = false;
    // f at Pos, A at f+1, B at f+2, t at f+3 and u at f+4; A and B push two values, hence the room
    // check and the count handed on.
    if (!(JoinsFusedPass(s[f]) && In.StackCount >= 1 && f + 4 < end &&
          In.StackCount + 2 <= OperandStackSize && TakesJoinedFunction(s[f + 3]) &&
          IsPlainOperand(s[f + 1], In.ParameterIsPlain, constant) &&
          IsPlainOperand(s[f + 2], In.ParameterIsPlain, constant) &&
          ClassifyToken(s[f + 3], RoutineTables()) == TTokenAction::TwoArg))
        return false;
    TPassPlanInput pair = In;
    pair.Pos = f + 3;
    pair.StackCount = In.StackCount + 2;
    // A Chained answer is refused, so f joins only a pass made of exactly t and u.
    return PlanPass(pair) == TPassShape::Fused;
}

bool FunctionTakesOperand(const TPassPlanInput& In) {
    const std::u16string_view s = In.Exec;
    const std::size_t f = In.Pos;
    const std::size_t end = std::min(In.To, s.size());
    bool constant = false;
    // f at Pos, C at f+1 and u at f+2; C adds one value to the stack.
    if (!(JoinsFusedPass(s[f]) && In.StackCount >= 1 && f + 2 < end &&
          In.StackCount + 1 <= OperandStackSize && TakesFusedOperand(s[f + 2]) &&
          IsPlainOperand(s[f + 1], In.ParameterIsPlain, constant) &&
          ClassifyToken(s[f + 2], RoutineTables()) == TTokenAction::TwoArg))
        return false;
    TPassPlanInput single = In;
    single.Pos = f + 2;
    single.StackCount = In.StackCount + 1;
    // Only a u that would otherwise run alone qualifies; a u already fused with the token after it
    // belongs to that pass.
    return PlanPass(single) == TPassShape::Single;
}

bool OperationTakesFunction(const TPassPlanInput& In) {
    const std::u16string_view s = In.Exec;
    const std::size_t t = In.Pos;
    const std::size_t end = std::min(In.To, s.size());
    if (!(TakesFusedOperand(s[t]) && In.StackCount >= 2 && t + 3 < end &&
          ClassifyToken(s[t], RoutineTables()) == TTokenAction::TwoArg &&
          ClassifyToken(s[t + 1], RoutineTables()) == TTokenAction::OneArg &&
          PlanPass(In) == TPassShape::Single))
        return false;
    TPassPlanInput function = In;
    function.Pos = t + 1;
    // t's two operands become its one result Q, so a count of 3 drops to 2 before f is tested.
    function.StackCount = In.StackCount - 1;
    return FunctionTakesOperand(function);
}
