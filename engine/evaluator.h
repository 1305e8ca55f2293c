// The scalar evaluator: runs the postfix token string of a compiled formula for one set of
// inputs x, y, z, w. Nothing is reported: every failure is an undefined value.
#pragma once

#include "core/formula_records.h"
#include "core/tvalue.h"
#include "engine/eval_stop.h"

#include <string_view>

// A compiled token string with the constant values its slots refer to. Lets the evaluator and
// the numerical methods run a part of a formula (the body of cof or solv) without copying it.
struct TFormulaView {
    std::u16string_view Exec;
    const TConstValueList* Consts = nullptr;

    TFormulaView() = default;
    TFormulaView(std::u16string_view exec, const TConstValueList& consts)
        : Exec(exec), Consts(&consts) {}
    TFormulaView(const TTarvikfunction& F) : Exec(F.ExecType), Consts(&F.constvalueList) {}
};

// Set when a chain of nested evaluations passes 50 levels; every evaluation entered at depth 5
// or more returns undefined while it is set, and one entered at depth 4 or less clears it.
extern bool EvalAborted;
// The point (1..22) whose candidate positions are being evaluated, -1 otherwise.
extern int DragPointNo;

inline constexpr int MaxEvalDepth = 50;
inline constexpr int OperandStackSize = 100;
inline constexpr int BinderFrameLimit = 30;
inline constexpr int MultiArgLimit = 23;

// Each evaluation reports whether it was stopped (Esc, F1, a close); a stopped one leaves R
// undefined, never what was computed before the stop (max(Sum(...), 1) would give 1).
EvalOutcome EvaluateFormula(const TFormulaView& F, const TValue& X, const TValue& Y,
                            const TValue& Z, const TValue& W, bool UseCached, int Depth, TValue& R);
inline EvalOutcome EvaluateFunction(const TTarvikfunction& F, const TValue& X, const TValue& Y,
                                    const TValue& Z, const TValue& W, bool UseCached, int Depth,
                                    TValue& R) {
    return EvaluateFormula(TFormulaView(F), X, Y, Z, W, UseCached, Depth, R);
}
// y is the current value of y (Parameters[0]), z and w are 0.
EvalOutcome EvaluateAtX(const TTarvikfunction& F, const TValue& X, bool UseCached, int Depth,
                        TValue& R);

// Part 0 the point as a pair, 1 its x, 2 its y, 3 its radius.
EvalOutcome GetPointValue(int PointNo, int Part, const TValue& X, const TValue& Y,
                          const TValue& Z, const TValue& W, bool UseCached, int Depth, TValue& R);
void ParamTokenValue(char16_t Token, TValue& R);
void PointTokenValue(char16_t Token, const TValue& X, const TValue& Y, const TValue& Z,
                     const TValue& W, int Depth, TValue& R);

// Position (0-based) in Tokens where the nesting count, starting at 1, drops below 1: a binder
// token adds 1 and Close subtracts 1. -1 when it never does.
int FindMatchingSend(char16_t Close, std::u16string_view Tokens);
// The body of the cof or solv binder at pos of F: its tokens up to the matching Send (or the end).
TFormulaView NumericBinderBody(const TFormulaView& F, std::size_t pos);
