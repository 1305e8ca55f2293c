#include "engine/column_evaluator.h"

#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/letter_tables.h"
#include "core/tvalue_arith.h"
#include "core/value_curves.h"
#include "core/value_functions.h"
#include "core/value_modes.h"
#include "engine/binder_loop.h"
#include "engine/column_evaluation.h"
#include "engine/column_kernel_passes.h"
#include "engine/column_kernels.h"
#include "engine/column_numeric.h"
#include "engine/column_pass_plan.h"
#include "engine/column_ops.h"
#include "engine/column_pool.h"
#include "engine/dependency_queries.h"
#include "engine/eval_routines.h"
#include "engine/eval_stop.h"
#include "engine/numeric_evaluation.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"
#include "engine/token_values.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>

namespace {

// Index of a bound variable that has no slot in Parameters.
constexpr int NoSlot = -2;
// Open Sum, Product and Intgr frames per parameter slot, over all nested evaluations: a bound
// parameter reads its loop value, not its defining formula.
BoundedArray<int, -1, 14> OpenBinders{};

// An entry of the operand stack: the columns, and the pool array behind them when this
// evaluation owns them (inputs and stored samples are only referred to).
struct Operand {
    const TAValue* a = nullptr;
    TAValue* own = nullptr;
};

// The loop state and what the frame keeps to give back when it closes.
struct ColumnBinderFrame : TBinderLoop {
    int ParamIndex;
    std::size_t LoopStart;
    Extended SavedSlot;          // the parameter's value before the loop
    const TAValue* SavedColumns; // the input x or y before the loop
    TAValue* Bound;              // x or y while bound: the loop value in every column
    TAValue* Accumulator;
};

bool IsStepValued(char16_t t) {
    switch (t) {
    case tk::sign:
    case tk::unit:
    case tk::Int:
    case tk::round:
    case tk::rnd:
    case tk::Factorial:
    case tk::Mod:
    case tk::nCr:
    case tk::nPr:
    case tk::gcd:
    case tk::lcm:
    case tk::Cells:
    case tk::CellsP: return true;
    default: return false;
    }
}

// The number of terms of a Sum or Product with these bounds: where it changes between columns
// evaluated with different bounds, the loop's value jumps.
Extended TermCount(const TValue& lower, const TValue& upper) {
    if (!lower.effective || !upper.effective) return -1;
    return std::floor(upper.value - lower.value);
}

class ColumnEvaluation {
public:
    // R: the formula's result, which the last pass may write cleaned (ResultWritten).
    ColumnEvaluation(const TFormulaView& F, const ColumnInputs& in, const TAValue& X,
                     const TAValue& Y, const TAValue& Z, const TAValue& W, int Depth, TAValue& R);
    ~ColumnEvaluation();
    ColumnEvaluation(const ColumnEvaluation&) = delete;
    ColumnEvaluation& operator=(const ColumnEvaluation&) = delete;

    // Runs the whole formula.
    void RunFormula();
    // Runs the tokens from..to - 1.
    void Run(std::size_t from, std::size_t to);
    bool Failed() const { return failed_ || count_ == 0; }
    // The last pass wrote its cleaned values into R, and R is on top of the stack.
    bool ResultWritten() const { return resultWritten_; }
    Operand Pop() {
        if (count_ == 0) {
            TAValue* undefined = Constant(EmptyValue(1));
            return Operand{undefined, undefined};
        }
        return stack_[--count_];
    }
    void Release(Operand& o) {
        SharedColumnPool().Release(o.own);
        o.own = nullptr;
    }

private:
    TAValue* Acquire() { return SharedColumnPool().Acquire(); }
    TAValue* Constant(const TValue& v) {
        TAValue* a = Acquire();
        SetConstant(cols_, v, *a);
        return a;
    }
    void Push(const TAValue& a) { Push(Operand{&a, nullptr}); }
    void PushOwned(TAValue* a) { Push(Operand{a, a}); }
    void PushConstant(const TValue& v) { PushOwned(Constant(v)); }
    void Push(Operand o) {
        if (count_ == OperandStackSize) {
            failed_ = true;
            Release(o);
            return;
        }
        stack_[count_++] = o;
    }
    // The array a result may be written to: the operand's own array, or a new one.
    TAValue* Target(Operand& a) {
        if (a.own == nullptr) return Acquire();
        TAValue* r = a.own;
        a.own = nullptr;
        return r;
    }
    // The array a pass writes to: the result when it is the formula's last, else the first
    // operand's own array, or a new one.
    TAValue* PassTarget(bool last, std::initializer_list<Operand*> operands) {
        if (last) return result_;
        for (Operand* o : operands)
            if (o->own != nullptr) return Target(*o);
        return Acquire();
    }
    TValue First(const Operand& o) const { return o.a->D[cols_.lo]; }

    void MarkSpecialToken();
    // Marks the special tokens among Exec[from..to].
    void MarkSpecialTokens(std::size_t from, std::size_t to);
    // Whether the plan allows the pass of the tokens pos..to to be joined.
    bool PlanAllows(std::size_t pos, std::size_t to, bool (*allows)(const TPassPlanInput&));
    void PushVariable(char16_t t);
    void PushParameter(int k);
    void PushYFunction(int k);
    bool XIsPixelX() const;
    void SampleStored(TyfxValue& S, const TTarvikfunction& equation);
    void PushStored(const TyfxValue& S);
    void PushPair(const TAValue& a, const TAValue& b);
    void PushPoint(int n, int part);
    void PushCachedPoint(int n, int part);
    void PointPart();
    void OneOperand(char16_t t, OneArgRoutine routine);
    void TwoOperands(char16_t t, TwoArgRoutine routine, bool last);
    // The break flags of t's operands, before a pass of t.
    void MarkOperandBreaks(char16_t t, const Operand& a, const Operand& b);
    // A pass's array onto the stack: the formula's result when the pass wrote it.
    void PushPass(TAValue* r, bool intoResult);
    void FusedOperands(char16_t t, char16_t u, bool last);
    // The one-operand function at pos with the fused pass after it, when it may join that pass;
    // false leaves everything as it was.
    bool JoinFusedPass(std::size_t pos, std::size_t to);
    // The one-operand function at pos with the operation after its operand, when they may run as
    // one pass; false leaves everything as it was.
    bool JoinOperandPass(std::size_t pos, std::size_t to);
    // The kernel token at pos with the function and operation after it, when the three may run
    // as one pass; false leaves everything as it was.
    bool JoinFunctionPass(std::size_t pos, std::size_t to);
    bool IsConstantTwo(char16_t t) const;
    void PushPlain(char16_t t);
    void ChainedOperands(char16_t t, char16_t u, char16_t v, bool last);
    void CallUserFunction(char16_t t);
    void CallMultiArg(char16_t t, MultiArgRoutine routine);
    std::size_t Binder(std::uint8_t kind, std::size_t pos);
    std::size_t BinderPerColumn(std::uint8_t kind, std::size_t pos, const Operand& index,
                                const Operand& upper, const Operand& lower);
    void OpenFrame(std::uint8_t kind, std::size_t pos, const TValue& index, const TValue& upper,
                   const TValue& lower);
    void SetBound(ColumnBinderFrame& fr, Extended v);
    void CloseFrame();
    std::size_t EndPass(std::size_t pos);
    std::size_t EndSumPass(ColumnBinderFrame& fr, Operand& v, std::size_t pos);
    std::size_t EndIntgrPass(ColumnBinderFrame& fr, Operand& v, std::size_t pos);
    std::size_t NumericBinder(char16_t t, std::size_t pos);
    void EvaluateAtX(const TTarvikfunction& F, const TAValue& X, TAValue& R);

    const TFormulaView& f_;
    ColumnInputs in_; // X2 narrowed while a binder runs per group of columns
    ColumnSpan cols_; // narrower than in_.cols while a binder runs per group of columns
    const TAValue* x_;
    const TAValue* y_;
    const TAValue* z_;
    const TAValue* w_;
    int depth_;
    TAValue* result_;
    std::size_t lastAction_ = std::u16string_view::npos; // the last token that does anything
    // Where a formula ends "K 0 -", K a kernel token and 0 the constant +0 (every condition of a
    // relation does): the place of that 0. K's pass then writes the result, cleaned, and the
    // subtraction only visits the columns that are not plain reals.
    std::size_t zeroTail_ = std::u16string_view::npos;
    TPassPlanInput plan_;
    bool resultWritten_ = false;
    int count_ = 0;
    int frames_ = 0;
    bool failed_ = false;
    bool specialMarked_ = false;
    Operand stack_[OperandStackSize];
    // A frame comes to life when a binder opens it: constructing all of them with every
    // evaluation (one per strip of columns) would cost more than a short formula.
    union {
        ColumnBinderFrame frame_[BinderFrameLimit];
    };
};

ColumnEvaluation::ColumnEvaluation(const TFormulaView& F, const ColumnInputs& in, const TAValue& X,
                                   const TAValue& Y, const TAValue& Z, const TAValue& W, int Depth,
                                   TAValue& R)
    : f_(F), in_(in), cols_(in.cols), x_(&X), y_(&Y), z_(&Z), w_(&W), depth_(Depth), result_(&R) {
    plan_.Exec = F.Exec;
    // Plain: a parameter without a definition, one bound by an open binder, or the one that
    // varies along the columns.
    plan_.ParameterIsPlain = [this](int k) {
        return !Parameters[k].Defmode || OpenBinders[k] > 0 ||
               (k == in_.Index && in_.X2 != nullptr);
    };
    const TRoutineTables& routines = RoutineTables();
    for (std::size_t i = F.Exec.size(); i-- > 0;) {
        if (ClassifyToken(F.Exec[i], routines) == TTokenAction::None) continue;
        lastAction_ = i;
        break;
    }
    if (lastAction_ == std::u16string_view::npos || lastAction_ < 2 || !F.Consts) return;
    const char16_t k = F.Exec[lastAction_ - 2], zero = F.Exec[lastAction_ - 1];
    if (F.Exec[lastAction_] != tk::Minus || !IsKernelToken(k) ||
        ClassifyToken(k, routines) != TTokenAction::TwoArg ||
        ClassifyToken(zero, routines) != TTokenAction::ConstantSlot)
        return;
    const TValue& z = (*F.Consts)[tk::SlotOfCode(zero)];
    if (z.dimension != 1 || !z.effective || z.value != 0 || std::signbit(z.value)) return;
    zeroTail_ = lastAction_ - 1;
    lastAction_ -= 2;
}

void ColumnEvaluation::RunFormula() {
    const std::size_t end = f_.Exec.size();
    if (zeroTail_ == std::u16string_view::npos) {
        Run(0, end);
        return;
    }
    Run(0, zeroTail_);
    if (!failed_ && resultWritten_ && count_ > 0 && stack_[count_ - 1].a == result_) {
        MarkSpecialTokens(zeroTail_, zeroTail_ + 1);
        CleanedMinusZeroColumns(cols_, (*f_.Consts)[tk::SlotOfCode(f_.Exec[zeroTail_])], *result_);
        return;
    }
    // K's pass did not write the result: the subtraction's pass does, as it would have.
    resultWritten_ = false;
    lastAction_ = zeroTail_ + 1;
    Run(zeroTail_, end);
}

ColumnEvaluation::~ColumnEvaluation() {
    // Loops left open by a failure still give their variables back.
    while (frames_ > 0) CloseFrame();
    while (count_ > 0) Release(stack_[--count_]);
}

void ColumnEvaluation::MarkSpecialToken() {
    if (specialMarked_) return;
    specialMarked_ = true;
    for (int c = in_.cols.lo + 1; c <= in_.cols.hi; ++c) ColumnContinue[c] |= PossibleBreak;
}

void ColumnEvaluation::MarkSpecialTokens(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i <= to; ++i)
        if (SpecialTokens[f_.Exec[i]]) MarkSpecialToken();
}

bool ColumnEvaluation::PlanAllows(std::size_t pos, std::size_t to,
                                  bool (*allows)(const TPassPlanInput&)) {
    plan_.Pos = pos;
    plan_.To = to;
    plan_.StackCount = count_;
    return allows(plan_);
}

void ColumnEvaluation::EvaluateAtX(const TTarvikfunction& F, const TAValue& X, TAValue& R) {
    PooledColumns y;
    PooledColumns zero;
    SetConstant(cols_, RealValue(Parameters[ParamY].value), *y);
    SetConstant(cols_, RealValue(0), *zero);
    ColumnInputs sub = in_;
    sub.cols = cols_;
    EvaluateColumnSpan(TFormulaView(F), sub, X, *y, *zero, *zero, depth_, R);
}

void ColumnEvaluation::PushVariable(char16_t t) {
    switch (t) {
    case tk::x: Push(*x_); return;
    case tk::y: Push(*y_); return;
    case tk::z: Push(*z_); return;
    case tk::w: Push(*w_); return;
    default: break;
    }
    TValue r;
    if (FixedTokenValue(t, r))
        PushConstant(r);
    else
        PushParameter(TokenIndexFromFirstParam(t)); // a..k
}

void ColumnEvaluation::PushParameter(int k) {
    const Tparam& p = Parameters[k];
    if (OpenBinders[k] > 0) {
        PushConstant(RealValue(p.value));
    } else if (k == in_.Index && in_.X2 != nullptr) {
        Push(*in_.X2);
    } else if (p.Defmode) {
        // Evaluated per column, so a definition that uses the varying parameter varies with it.
        TAValue* r = Acquire();
        EvaluateAtX(p.Defprm, *x_, *r);
        PushOwned(r);
    } else {
        PushConstant(RealValue(p.value));
    }
}

// Is this evaluation's x the pixel x of the view (column c at pixel column c * Step)? Only then
// are the stored samples of y1..y20 the values at this x.
bool ColumnEvaluation::XIsPixelX() const {
    if (!MainScale) return false;
    const TAValue& pixel = MainScale->Xvalue;
    if (x_ == &pixel && in_.Step == 1) return true;
    const ColumnReader x(cols_, *x_);
    for (int c = cols_.lo; c <= cols_.hi; ++c) {
        const long long at = static_cast<long long>(c) * in_.Step;
        if (at > LastSampleColumn || at < FirstSampleColumn) return false;
        if (!SameSample(x[c - cols_.lo], pixel.D[static_cast<int>(at)])) return false;
    }
    return true;
}

// Samples a y-function at every pixel column of the view, with continuity flags of its own that
// are kept with the samples.
void ColumnEvaluation::SampleStored(TyfxValue& S, const TTarvikfunction& equation) {
    const ScaleSubT& axis = *in_.ScaleX;
    ColumnInputs view = in_;
    view.cols = {std::max(axis.VLow, FirstSampleColumn), std::min(axis.VHigh, LastSampleColumn)};
    view.Step = 1;
    if (view.cols.hi < view.cols.lo) return;
    const WholeSpanEvaluation whole;
    TAContinue outer = ColumnContinue;
    ClearColumnContinuity();
    PooledColumns y;
    PooledColumns zero;
    SetConstant(view.cols, RealValue(Parameters[ParamY].value), *y);
    SetConstant(view.cols, RealValue(0), *zero);
    EvaluateColumnSpan(TFormulaView(equation), view, MainScale->Xvalue, *y, *zero, *zero, depth_,
                       S.value);
    S.continue_ = ColumnContinue;
    // Stopped samples are no samples: the function is sampled again on its own.
    S.effective = CurrentOutcome() == EvalOutcome::Done;
    ColumnContinue.swap(outer);
}

void ColumnEvaluation::PushStored(const TyfxValue& S) {
    const int lo = cols_.lo;
    const int hi = cols_.hi;
    if (in_.Step == 1) {
        for (int c = lo + 1; c <= hi; ++c) ColumnContinue[c] |= S.continue_[c];
        Push(S.value);
        return;
    }
    // A compressed evaluation: column c is pixel column c * Step, and the step from c - 1 to c
    // spans the pixel steps in between.
    const long long step = in_.Step;
    TAValue* v = Acquire();
    for (int c = lo; c <= hi; ++c) {
        const long long at = c * step;
        v->D[c] = at >= FirstSampleColumn && at <= LastSampleColumn
                      ? S.value.D[static_cast<int>(at)]
                      : EmptyValue(1);
        if (c == lo) continue;
        std::int32_t flags = 0;
        for (long long p = (c - 1) * step + 1; p <= at && p <= LastSampleColumn; ++p)
            if (p >= FirstSampleColumn) flags |= S.continue_[static_cast<int>(p)];
        ColumnContinue[c] |= flags;
    }
    v->constance = false;
    PushOwned(v);
}

void ColumnEvaluation::PushYFunction(int k) {
    const TTarvikfunction& equation = YfxFunctions[k].equation;
    const bool pixel = XIsPixelX();
    if (!MainScale || in_.UseCached || !pixel) {
        TAValue* v = Acquire();
        EvaluateAtX(equation, *x_, *v);
        // Fresh values replace the stored ones only when they are the values at the pixel x.
        if (MainScale && in_.UseCached && pixel && in_.Step == 1) {
            TAValue& stored = MainScale->YfxValue[k].value;
            const ColumnReader r(cols_, *v);
            for (int c = cols_.lo; c <= cols_.hi; ++c) stored.D[c] = r[c - cols_.lo];
            stored.constance = false;
        }
        PushOwned(v);
        return;
    }
    TyfxValue& S = MainScale->YfxValue[k];
    if (!S.effective && in_.Index < 0) SampleStored(S, equation);
    PushStored(S);
}

void ColumnEvaluation::PushPair(const TAValue& a, const TAValue& b) {
    TAValue* r = Acquire();
    ApplyBinaryColumns(cols_, PairValue, a, b, *r);
    PushOwned(r);
}

void ColumnEvaluation::PushCachedPoint(int n, int part) {
    TValue v = EmptyValue(1);
    if (MainScale) {
        const TPointValue& P = MainScale->Pntvalue[n];
        const int kind = P.kind;
        if (kind != pkEmpty) {
            if (part == 0 && (kind == 1 || kind == 2)) v = ComplexValue(P.pxv, P.Pyv);
            if (part == 1 && (kind == 1 || kind == 2 || kind == 4)) v = RealValue(P.pxv);
            if (part == 2 && (kind == 1 || kind == 2 || kind == 3)) v = RealValue(P.Pyv);
            if (part == 3 && (kind == 2 || kind == 3 || kind == 4)) v = RealValue(P.Prv);
        }
    }
    PushConstant(v);
}

void ColumnEvaluation::PushPoint(int n, int part) {
    if (n < 1 || n > MaxPoints) {
        PushConstant(EmptyValue(1));
        return;
    }
    const TPointFunction& P = PntFunctions[n];
    if (n == DragPointNo) {
        // The point being placed stands at the column's own position.
        switch (part) {
        case 0: PushPair(*x_, *y_); return;
        case 1: Push(*x_); return;
        case 2: Push(*y_); return;
        case 3: {
            TAValue* r = Acquire();
            PooledColumns none;
            SetConstant(cols_, EmptyValue(1), *none);
            EvaluateAtX(P.Pr, *none, *r);
            PushOwned(r);
            return;
        }
        default: PushConstant(EmptyValue(1)); return;
        }
    }
    if (DragPointNo == -1) {
        PointDependencyCache[n] = 0;
    } else if (PointDependencyCache[n] == -1) {
        const bool uses = DragPointNo >= 1 && DragPointNo <= MaxPoints &&
                          FunctionUsesToken(PointTokenCodes[DragPointNo], P.pV);
        PointDependencyCache[n] = uses ? 1 : 0;
    }
    bool dependent = PointDependencyCache[n] == 1;
    if (!dependent && in_.Index > 0 && in_.Index <= 14) {
        const char16_t token = ParamTokenCodes[in_.Index];
        dependent = FunctionUsesToken(token, P.pV) || FunctionUsesToken(token, P.Pr);
    }
    if (!dependent) {
        PushCachedPoint(n, part);
        return;
    }
    const TTarvikfunction* G = part == 0   ? &P.pV
                               : part == 1 ? &P.px
                               : part == 2 ? &P.Py
                               : part == 3 ? &P.Pr
                                           : nullptr;
    if (G == nullptr) {
        PushConstant(EmptyValue(1));
        return;
    }
    ColumnInputs sub = in_;
    sub.cols = cols_;
    sub.Step = 1;
    TAValue* r = Acquire();
    EvaluateColumnSpan(TFormulaView(*G), sub, *x_, *y_, *z_, *w_, depth_, *r);
    PushOwned(r);
}

// The two-argument P: point number and part read from the first column.
void ColumnEvaluation::PointPart() {
    Operand part = Pop();
    Operand number = Pop();
    int no = 0, m = 0;
    const bool ok = RoundedInt(First(number), no) && RoundedInt(First(part), m);
    Release(part);
    Release(number);
    if (ok)
        PushPoint(no, m);
    else
        PushConstant(EmptyValue(1));
}

void ColumnEvaluation::OneOperand(char16_t t, OneArgRoutine routine) {
    Operand a = Pop();
    if (t == tk::area || t == tk::areasize || t == tk::stepsize) {
        // Read from the first column: these describe the document, not the column.
        TValue r = EmptyValue(1);
        routine(First(a), r);
        Release(a);
        PushConstant(r);
        return;
    }
    if (t == tk::tan) MarkTanPoles(cols_, *a.a);
    if (t == tk::frc) MarkIntSteps(cols_, *a.a);
    const TAValue* in = a.a;
    TAValue* r = Target(a);
    using column_kernels::WithFastPath;
    switch (t) {
    case tk::Sqrt:
        ApplyUnaryColumns(cols_, WithFastPath<valuelib::SqrtPaths>{routine}, *in, *r);
        break;
    case tk::sin:
        ApplyUnaryColumns(cols_, WithFastPath<valuelib::SinPaths>{routine}, *in, *r);
        break;
    case tk::cos:
        ApplyUnaryColumns(cols_, WithFastPath<valuelib::CosPaths>{routine}, *in, *r);
        break;
    case tk::exp:
        ApplyUnaryColumns(cols_, WithFastPath<valuelib::ExpPaths>{routine}, *in, *r);
        break;
    default: ApplyUnaryColumns(cols_, routine, *in, *r); break;
    }
    Release(a);
    if (IsStepValued(t)) MarkValueChanges(cols_, *r);
    PushOwned(r);
}

void ColumnEvaluation::MarkOperandBreaks(char16_t t, const Operand& a, const Operand& b) {
    if (t == tk::Caret) MarkPowerPoles(cols_, *a.a, *b.a);
    if (t == tk::Percent) MarkPowerPoles(cols_, *b.a, *a.a);
    if (t == tk::Slash) MarkDivisorSignChanges(cols_, *a.a, *b.a);
}

void ColumnEvaluation::PushPass(TAValue* r, bool intoResult) {
    if (intoResult) {
        Push(*r);
        resultWritten_ = true;
    } else {
        PushOwned(r);
    }
}

// The last pass of a kernel token writes the formula's result, cleaned, instead of a pool array.
void ColumnEvaluation::TwoOperands(char16_t t, TwoArgRoutine routine, bool last) {
    Operand b = Pop();
    Operand a = Pop();
    // The division's pass marks the divisor's sign changes itself.
    if (t != tk::Slash) MarkOperandBreaks(t, a, b);
    const TAValue* left = a.a;
    const TAValue* right = b.a;
    const bool intoResult = last && IsKernelToken(t);
    TAValue* r;
    if (t == tk::And || t == tk::Or) {
        r = Acquire();
        ApplySelectColumns(cols_, t == tk::And ? ValueAnd : ValueOr, *left, *right, *r);
    } else {
        r = PassTarget(intoResult, {&a, &b});
        if (IsKernelToken(t)) {
            KernelColumns(t, cols_, *left, *right, *r, intoResult);
        } else if (t == tk::Eq) {
            // Over columns an equation holds at the columns that carry its solutions.
            ApplyBinaryColumns(cols_, column_kernels::Sub{}, *left, *right, *r);
            ZeroCrossingColumns(cols_, *r, *r);
        } else {
            ApplyBinaryColumns(cols_, routine, *left, *right, *r);
        }
    }
    Release(a);
    Release(b);
    if (IsStepValued(t)) MarkValueChanges(cols_, *r);
    PushPass(r, intoResult);
}

void ColumnEvaluation::FusedOperands(char16_t t, char16_t u, bool last) {
    Operand b = Pop();
    Operand a = Pop();
    Operand p = Pop();
    MarkOperandBreaks(t, a, b);
    const TAValue* P = p.a;
    const TAValue* A = a.a;
    const TAValue* B = b.a;
    TAValue* r = PassTarget(last, {&p, &a, &b});
    FusedKernelColumns(t, u, cols_, *P, *A, *B, *r, last);
    Release(p);
    Release(a);
    Release(b);
    PushPass(r, last);
}

bool ColumnEvaluation::IsConstantTwo(char16_t t) const {
    if (ClassifyToken(t, RoutineTables()) != TTokenAction::ConstantSlot || !f_.Consts) return false;
    const TValue& v = (*f_.Consts)[tk::SlotOfCode(t)];
    return v.dimension == 1 && v.effective && v.value == 2;
}

bool ColumnEvaluation::JoinFusedPass(std::size_t pos, std::size_t to) {
    const std::u16string_view s = f_.Exec;
    if (!PlanAllows(pos, to, FunctionJoinsPass)) return false;
    const char16_t t = s[pos + 3];
    // The joined power is the square, which needs the exponent before the pass.
    if (t == tk::Caret && (ComplexMode || !IsConstantTwo(s[pos + 2]))) return false;
    MarkSpecialTokens(pos + 1, pos + 4);
    PushPlain(s[pos + 1]);
    PushPlain(s[pos + 2]);
    Operand b = Pop();
    Operand a = Pop();
    Operand q = Pop();
    MarkOperandBreaks(t, a, b);
    const bool last = pos + 4 == lastAction_;
    TAValue* r = PassTarget(last, {&q, &a, &b});
    JoinedKernelColumns(s[pos], RoutineTables().OneArg[s[pos]], t, s[pos + 4], cols_, *q.a,
                        *a.a, *b.a, *r, last);
    Release(q);
    Release(a);
    Release(b);
    PushPass(r, last);
    return true;
}

bool ColumnEvaluation::JoinOperandPass(std::size_t pos, std::size_t to) {
    const std::u16string_view s = f_.Exec;
    if (!PlanAllows(pos, to, FunctionTakesOperand)) return false;
    MarkSpecialTokens(pos + 1, pos + 2);
    PushPlain(s[pos + 1]);
    Operand c = Pop();
    Operand q = Pop();
    const bool last = pos + 2 == lastAction_;
    TAValue* r = PassTarget(last, {&q, &c});
    FunctionThenColumns(s[pos], RoutineTables().OneArg[s[pos]], s[pos + 2], cols_, *q.a, *c.a,
                        *r, last);
    Release(q);
    Release(c);
    PushPass(r, last);
    return true;
}

bool ColumnEvaluation::JoinFunctionPass(std::size_t pos, std::size_t to) {
    const std::u16string_view s = f_.Exec;
    if (!PlanAllows(pos, to, OperationTakesFunction)) return false;
    MarkSpecialTokens(pos + 1, pos + 3);
    PushPlain(s[pos + 2]);
    Operand c = Pop();
    Operand b = Pop();
    Operand a = Pop();
    const bool last = pos + 3 == lastAction_;
    TAValue* r = PassTarget(last, {&a, &b, &c});
    OperationFunctionThenColumns(s[pos], s[pos + 1], RoutineTables().OneArg[s[pos + 1]],
                                 s[pos + 3], cols_, *a.a, *b.a, *c.a, *r, last);
    Release(a);
    Release(b);
    Release(c);
    PushPass(r, last);
    return true;
}

void ColumnEvaluation::PushPlain(char16_t t) {
    if (ClassifyToken(t, RoutineTables()) == TTokenAction::ConstantSlot)
        PushConstant(f_.Consts ? (*f_.Consts)[tk::SlotOfCode(t)] : EmptyValue(1));
    else
        PushVariable(t);
}

void ColumnEvaluation::ChainedOperands(char16_t t, char16_t u, char16_t v, bool last) {
    Operand c = Pop();
    Operand b = Pop();
    Operand a = Pop();
    Operand p = Pop();
    MarkOperandBreaks(t, a, b);
    const TAValue* P = p.a;
    const TAValue* A = a.a;
    const TAValue* B = b.a;
    const TAValue* C = c.a;
    TAValue* r = PassTarget(last, {&p, &a, &b, &c});
    ChainedKernelColumns(t, u, v, cols_, *P, *A, *B, *C, *r, last);
    Release(p);
    Release(a);
    Release(b);
    Release(c);
    PushPass(r, last);
}

void ColumnEvaluation::CallUserFunction(char16_t t) {
    Operand w = Pop(), z = Pop(), y = Pop(), x = Pop();
    Operand mode = Pop();
    // A point argument stands for its two coordinates.
    if (First(x).dimension == 2) {
        Release(w);
        w = z;
        z = y;
        TAValue* yy = Acquire();
        ApplyUnaryColumns(cols_, ValueY, *x.a, *yy);
        y = Operand{yy, yy};
        const TAValue* in = x.a;
        TAValue* xx = Target(x);
        ApplyUnaryColumns(cols_, ValueX, *in, *xx);
        Release(x);
        x = Operand{xx, xx};
    }
    if (First(z).dimension == 2) {
        Release(w);
        TAValue* ww = Acquire();
        ApplyUnaryColumns(cols_, ValueY, *z.a, *ww);
        w = Operand{ww, ww};
        const TAValue* in = z.a;
        TAValue* zz = Target(z);
        ApplyUnaryColumns(cols_, ValueX, *in, *zz);
        Release(z);
        z = Operand{zz, zz};
    }
    const TTarvikfunction& G = UserFunctions[UserFunctionIndexOfToken(t)];
    int m = -1;
    RoundedInt(First(mode), m);
    Release(mode);
    ColumnInputs sub = in_;
    sub.cols = cols_;
    if (m >= 0 && m <= 3) {
        TAValue* r = Acquire();
        switch (m) {
        case 0:
            sub.Step = 1;
            EvaluateColumnSpan(TFormulaView(G), sub, *x.a, *y.a, *z.a, *w.a, depth_, *r);
            break;
        case 3: IntegralColumns(G, sub, *x.a, *y.a, *z.a, *w.a, depth_, *r); break;
        default: DerivativeColumns(m, G, sub, *x.a, *y.a, *z.a, *w.a, depth_, *r); break;
        }
        Release(x);
        Release(y);
        Release(z);
        Release(w);
        PushOwned(r);
        return;
    }
    Release(x);
    Release(y);
    Release(z);
    Push(w);
}

void ColumnEvaluation::CallMultiArg(char16_t t, MultiArgRoutine routine) {
    Operand count = Pop();
    int n = 0;
    const bool ok = RoundedInt(First(count), n) && n >= 0 && n <= MultiArgLimit;
    Release(count);
    if (!ok || n > count_) {
        failed_ = true;
        return;
    }
    Operand args[MultiArgLimit];
    const TAValue* columns[MultiArgLimit];
    for (int k = 0; k < n; ++k) {
        args[k] = Pop();
        columns[k] = args[k].a;
    }
    const ColumnArgs all(columns, static_cast<std::size_t>(n));
    const ColumnArgs leading(columns, static_cast<std::size_t>(n > 0 ? n - 1 : 0));
    TAValue* r = Acquire();
    if (t == tk::max || t == tk::min || t == tk::caseno) {
        ApplyMultiSelectColumns(cols_,
                                t == tk::max   ? ValueMax
                                : t == tk::min ? ValueMin
                                               : ValueCaseno,
                                all, *r);
    } else if ((t == tk::path || t == tk::polygon) && n == 0) {
        FillSpan(cols_, EmptyValue(1), *r);
    } else if (t == tk::path) {
        PathColumns(cols_, *columns[n - 1], leading, *r);
    } else if (t == tk::polygon) {
        ApplyLeadMultiColumns(cols_, ValuePolygon, *columns[n - 1], leading, *r);
    } else {
        ApplyMultiColumns(cols_, routine, all, *r);
    }
    for (int k = 0; k < n; ++k) Release(args[k]);
    PushOwned(r);
}

void ColumnEvaluation::SetBound(ColumnBinderFrame& fr, Extended v) {
    if (fr.ParamIndex == NoSlot) return;
    Parameters[fr.ParamIndex].value = v;
    if (fr.Bound != nullptr) SetConstant(cols_, RealValue(v), *fr.Bound);
}

void ColumnEvaluation::OpenFrame(std::uint8_t kind, std::size_t pos, const TValue& index,
                                 const TValue& upper, const TValue& lower) {
    if (frames_ == BinderFrameLimit) {
        failed_ = true;
        return;
    }
    ColumnBinderFrame& fr = *new (&frame_[frames_++]) ColumnBinderFrame;
    int slot = NoSlot;
    const bool hasSlot =
        RoundedInt(index, slot) && slot >= Parameters.Low() && slot <= Parameters.High();
    fr.Start(kind, lower, upper, hasSlot);
    fr.ParamIndex = hasSlot ? slot : NoSlot;
    fr.LoopStart = pos + 1;
    fr.Accumulator = nullptr;
    fr.Bound = nullptr;
    fr.SavedColumns = nullptr;
    fr.SavedSlot = 0;
    if (hasSlot) {
        fr.SavedSlot = Parameters[slot].value;
        ++OpenBinders[slot];
        if (slot == ParamX || slot == ParamY) {
            fr.SavedColumns = slot == ParamX ? x_ : y_;
            fr.Bound = Acquire();
            (slot == ParamX ? x_ : y_) = fr.Bound;
        }
    }
    SetBound(fr, fr.Current);
}

// Gives the bound variable back its value from before the loop, the Parameters slot of x and
// y included, so a later evaluation at the current y does not see a loop value.
void ColumnEvaluation::CloseFrame() {
    ColumnBinderFrame& fr = frame_[--frames_];
    SharedColumnPool().Release(fr.Accumulator);
    fr.Accumulator = nullptr;
    if (fr.ParamIndex == NoSlot) return;
    Parameters[fr.ParamIndex].value = fr.SavedSlot;
    --OpenBinders[fr.ParamIndex];
    if (fr.Bound != nullptr) {
        (fr.ParamIndex == ParamX ? x_ : y_) = fr.SavedColumns;
        SharedColumnPool().Release(fr.Bound);
        fr.Bound = nullptr;
    }
}

std::size_t ColumnEvaluation::Binder(std::uint8_t kind, std::size_t pos) {
    Operand index = Pop();
    Operand upper = Pop();
    Operand lower = Pop();
    std::size_t next = pos + 1;
    if (upper.a->constance && lower.a->constance)
        OpenFrame(kind, pos, First(index), First(upper), First(lower));
    else
        next = BinderPerColumn(kind, pos, index, upper, lower);
    Release(index);
    Release(upper);
    Release(lower);
    return next;
}

// A binder whose bounds vary along the columns runs once per group of neighbouring columns that
// share their bounds, each run over those columns only.
std::size_t ColumnEvaluation::BinderPerColumn(std::uint8_t kind, std::size_t pos,
                                              const Operand& index, const Operand& upper,
                                              const Operand& lower) {
    const int m = FindMatchingSend(tk::Send, f_.Exec.substr(pos + 1));
    if (m < 0) {
        failed_ = true;
        return f_.Exec.size();
    }
    const std::size_t send = pos + 1 + static_cast<std::size_t>(m);
    const ColumnSpan all = cols_;
    const ColumnReader lo(all, *lower.a);
    const ColumnReader hi(all, *upper.a);
    const ColumnReader ix(all, *index.a);
    TAValue* out = Acquire();
    // The inputs as the groups read them; the variables come back after the last group.
    const TAValue* const inputs[] = {x_, y_, z_, w_, in_.X2};
    PooledColumns nx, ny, nz, nw, nx2;
    int c0 = all.lo;
    while (c0 <= all.hi && !failed_) {
        int c1 = c0;
        while (c1 < all.hi && SameSample(lo[c1 + 1 - all.lo], lo[c0 - all.lo]) &&
               SameSample(hi[c1 + 1 - all.lo], hi[c0 - all.lo]))
            ++c1;
        cols_ = {c0, c1};
        x_ = &Narrowed(all, cols_, *inputs[0], *nx);
        y_ = &Narrowed(all, cols_, *inputs[1], *ny);
        z_ = &Narrowed(all, cols_, *inputs[2], *nz);
        w_ = &Narrowed(all, cols_, *inputs[3], *nw);
        if (inputs[4] != nullptr) in_.X2 = &Narrowed(all, cols_, *inputs[4], *nx2);
        const int i = c0 - all.lo;
        if (kind != bkIntgr && c0 > all.lo &&
            TermCount(lo[i - 1], hi[i - 1]) != TermCount(lo[i], hi[i]))
            ColumnContinue[c0] |= CertainBreak;
        OpenFrame(kind, pos, ix[i], hi[i], lo[i]);
        Run(pos + 1, send + 1);
        if (failed_) break;
        Operand v = Pop();
        const ColumnReader r(cols_, *v.a);
        for (int c = c0; c <= c1; ++c) out->D[c] = r[c - c0];
        Release(v);
        c0 = c1 + 1;
    }
    cols_ = all;
    x_ = inputs[0];
    y_ = inputs[1];
    z_ = inputs[2];
    w_ = inputs[3];
    in_.X2 = inputs[4];
    out->constance = false;
    PushOwned(out);
    return send + 1;
}

std::size_t ColumnEvaluation::EndSumPass(ColumnBinderFrame& fr, Operand& v, std::size_t pos) {
    const std::uint8_t dim = First(v).dimension;
    if (fr.FirstPass()) {
        TValue start = fr.Kind == bkSum ? ComplexValue(0, 0) : ComplexValue(1, 0);
        start.dimension = dim;
        fr.Accumulator = Constant(start);
    }
    if (fr.PassCounts())
        ApplyBinaryColumns(cols_, fr.Kind == bkSum ? ValueAdd : ValueMul, *fr.Accumulator, *v.a,
                           *fr.Accumulator);
    Release(v);
    const bool again = fr.Advance();
    SetBound(fr, fr.Current);
    if (!fr.Valid) FillSpan(cols_, EmptyValue(dim), *fr.Accumulator);
    if (again) return fr.LoopStart;
    PushOwned(fr.Accumulator);
    fr.Accumulator = nullptr;
    CloseFrame();
    return pos + 1;
}

std::size_t ColumnEvaluation::EndIntgrPass(ColumnBinderFrame& fr, Operand& v, std::size_t pos) {
    const std::uint8_t dim = First(v).dimension;
    if (fr.Accumulator == nullptr) {
        TValue start = ComplexValue(0, 0);
        start.dimension = dim;
        fr.Accumulator = Constant(start);
    }
    if (fr.PassCounts()) {
        // A node where the body is undefined leaves that column undefined.
        const TAValue* in = v.a;
        TAValue* term = Target(v);
        ScaleColumns(cols_, *in, *term, fr.PassWeight());
        ApplyBinaryColumns(cols_, ValueAdd, *fr.Accumulator, *term, *fr.Accumulator);
        SharedColumnPool().Release(term);
    }
    Release(v);
    const bool again = fr.Advance();
    SetBound(fr, fr.Current);
    if (again) return fr.LoopStart;
    if (fr.Valid)
        ScaleColumns(cols_, *fr.Accumulator, *fr.Accumulator, fr.HalfWidth);
    else
        FillSpan(cols_, EmptyValue(dim), *fr.Accumulator);
    PushOwned(fr.Accumulator);
    fr.Accumulator = nullptr;
    CloseFrame();
    return pos + 1;
}

std::size_t ColumnEvaluation::EndPass(std::size_t pos) {
    if (frames_ == 0) return pos + 1; // no open binder: the value stays as it is
    Operand v = Pop();
    ColumnBinderFrame& fr = frame_[frames_ - 1];
    return fr.Kind == bkIntgr ? EndIntgrPass(fr, v, pos) : EndSumPass(fr, v, pos);
}

// cof and solv: the body up to the matching Send is handed to the scalar numerical methods.
std::size_t ColumnEvaluation::NumericBinder(char16_t t, std::size_t pos) {
    Operand n = Pop();
    const TFormulaView body = NumericBinderBody(f_, pos);
    const std::size_t bodyLength = body.Exec.size();
    const TValue first = First(n);
    int number = 0;
    if (t == tk::cof) {
        // The coefficient is computed once for all columns, not once per strip.
        if (RefuseStrips()) {
            failed_ = true;
            Release(n);
            return f_.Exec.size();
        }
        TValue r = EmptyValue(1);
        if (first.effective && first.value >= 0 && first.value < 10 && RoundedInt(first, number))
            CoefficientValue(number, body, r);
        PushConstant(r);
    } else if (!first.effective) {
        PushConstant(EmptyValue(1));
    } else if (n.a->constance && y_->constance && z_->constance && w_->constance) {
        TValue r = EmptyValue(1);
        if (RoundedInt(first, number))
            SolveEquationRoot(body, number, y_->D[cols_.lo], z_->D[cols_.lo], w_->D[cols_.lo], r);
        PushConstant(r);
    } else {
        const ColumnReader k(cols_, *n.a), y(cols_, *y_), z(cols_, *z_), w(cols_, *w_);
        TAValue* r = Acquire();
        for (int c = cols_.lo; c <= cols_.hi; ++c) {
            const int i = c - cols_.lo;
            r->D[c] = EmptyValue(1);
            if (RoundedInt(k[i], number))
                SolveEquationRoot(body, number, y[i], z[i], w[i], r->D[c]);
        }
        r->constance = false;
        PushOwned(r);
    }
    Release(n);
    return pos + 1 + bodyLength + 1; // past the matching Send
}

void ColumnEvaluation::Run(std::size_t from, std::size_t to) {
    const std::u16string_view s = f_.Exec;
    const TRoutineTables& routines = RoutineTables();
    std::size_t pos = from;
    while (pos < to && pos < s.size() && !failed_) {
        const char16_t t = s[pos];
        if (SpecialTokens[t]) MarkSpecialToken();
        switch (ClassifyToken(t, routines)) {
        case TTokenAction::Variable: PushVariable(t); break;
        case TTokenAction::YFunction: PushYFunction(t - tk::y1 + 1); break;
        case TTokenAction::PairOfXY: PushPair(*x_, *y_); break;
        case TTokenAction::PairOfZW: PushPair(*z_, *w_); break;
        case TTokenAction::Point: PushPoint(TokenIndexFromFirstPoint(t), 0); break;
        case TTokenAction::ConstantSlot: PushPlain(t); break;
        case TTokenAction::OneArg:
            if (JoinFusedPass(pos, to))
                pos += 4;
            else if (JoinOperandPass(pos, to))
                pos += 2;
            else
                OneOperand(t, routines.OneArg[t]);
            break;
        case TTokenAction::PointPart: PointPart(); break;
        case TTokenAction::TwoArg: {
            if (JoinFunctionPass(pos, to)) {
                pos += 3;
                break;
            }
            const TPassShape shape = PlanPass(plan_);
            if (shape == TPassShape::Single) {
                TwoOperands(t, routines.TwoArg[t], pos == lastAction_);
                break;
            }
            const char16_t u = s[++pos];
            if (SpecialTokens[u]) MarkSpecialToken();
            if (shape == TPassShape::Fused) {
                FusedOperands(t, u, pos == lastAction_);
                break;
            }
            const char16_t c = s[++pos];
            if (SpecialTokens[c]) MarkSpecialToken();
            PushPlain(c);
            const char16_t v = s[++pos];
            if (SpecialTokens[v]) MarkSpecialToken();
            ChainedOperands(t, u, v, pos == lastAction_);
            break;
        }
        case TTokenAction::UserFunction: CallUserFunction(t); break;
        case TTokenAction::MultiArg: CallMultiArg(t, routines.MultiArg[t]); break;
        case TTokenAction::Binder: pos = Binder(BinderKindOf(t), pos); continue;
        case TTokenAction::EndPass: pos = EndPass(pos); continue;
        case TTokenAction::NumericBinder: pos = NumericBinder(t, pos); continue;
        case TTokenAction::Undefined: PushConstant(EmptyValue(1)); break;
        case TTokenAction::None: break;
        }
        ++pos;
    }
}

} // namespace

void EvaluateColumnSpan(const TFormulaView& F, const ColumnInputs& in, const TAValue& X,
                        const TAValue& Y, const TAValue& Z, const TAValue& W, int Depth,
                        TAValue& R) {
    if (Depth <= 4) EvalAborted = false;
    if (EvalAborted || F.Exec.empty()) {
        FillSpan(in.cols, EmptyValue(1), R);
        return;
    }
    ++Depth;
    if (Depth > MaxColumnEvalDepth) {
        FillSpan(in.cols, EmptyValue(1), R);
        EvalAborted = true;
        return;
    }
    const EvalStopScope stoppable;
    ColumnEvaluation e(F, in, X, Y, Z, W, Depth, R);
    e.RunFormula();
    if (e.Failed()) {
        FillSpan(in.cols, EmptyValue(1), R);
        return;
    }
    Operand v = e.Pop();
    if (!e.ResultWritten()) ApplyUnaryColumns(in.cols, column_kernels::Clean{}, *v.a, R);
    e.Release(v);
}

void EvaluateColumns(const TTarvikfunction& F, const TAValue& X, const TAValue& Y, const TAValue& Z,
                     const TAValue& W, const ScaleSubT& ScaleX, int Index, const TAValue& X2,
                     bool UseCached, int Step, int Depth, TAValue& R, int LastColumn) {
    ColumnInputs in;
    in.cols.lo = std::max(ScaleX.VLow, FirstSampleColumn);
    in.cols.hi =
        std::min(LastColumn == ViewWidthColumns ? ScaleX.VHigh : LastColumn, LastSampleColumn);
    if (in.cols.hi < in.cols.lo) return;
    in.ScaleX = &ScaleX;
    in.Index = Index;
    in.X2 = &X2;
    in.UseCached = UseCached;
    in.Step = std::max(Step, 1);
    EvaluateColumnsInStrips(TFormulaView(F), in, X, Y, Z, W, Depth, R);
}

void EvaluateColumnsAtX(const TTarvikfunction& F, const TAValue& X, const ScaleSubT& ScaleX,
                        int Index, const TAValue& X2, bool UseCached, int Step, int Depth,
                        TAValue& R, int LastColumn) {
    const ColumnSpan cols{
        std::max(ScaleX.VLow, FirstSampleColumn),
        std::min(LastColumn == ViewWidthColumns ? ScaleX.VHigh : LastColumn, LastSampleColumn)};
    if (cols.hi < cols.lo) return;
    PooledColumns y;
    PooledColumns zero;
    SetConstant(cols, RealValue(Parameters[ParamY].value), *y);
    SetConstant(cols, RealValue(0), *zero);
    EvaluateColumns(F, X, *y, *zero, *zero, ScaleX, Index, X2, UseCached, Step, Depth, R,
                    LastColumn);
}
