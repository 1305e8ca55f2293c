/*
 * Runs a compiled formula's postfix token string as a stack machine: each token either pushes a
 * value (an input, parameter, constant, point or nested function) or pops its arguments and pushes
 * the result. Sum, Product and Intgr open a frame that binds a Parameters slot and sends control
 * back to the body's start at each end-of-pass token until the loop is done; then the frame pushes
 * its accumulated value and restores the slot. cof and solv hand their body, up to the matching
 * Send, to hooks and skip past it. EvaluateFormula wraps each run with the depth limit, the
 * EvalAborted flag and a stop scope, and turns a stopped run into an undefined result.
 */
#include "engine/evaluator.h"

#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/letter_tables.h"
#include "core/tvalue_arith.h"
#include "core/value_functions.h"
#include "engine/binder_loop.h"
#include "engine/eval_routines.h"
#include "engine/eval_stop.h"
#include "engine/evaluator_hooks.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"
#include "engine/token_values.h"

#include <cmath>

bool EvalAborted = false;
int DragPointNo = -1;

namespace {

// Index of a bound variable that has no slot in Parameters.
constexpr int NoSlot = -2;
// The loop state and what the frame keeps to give back when it closes.
struct BinderFrame : TBinderLoop {
    // The Parameters index the loop binds, or NoSlot, in which case SetBound and CloseFrame touch
    // no variable.
    int ParamIndex;
    // Token position just after the binder token; the end-of-pass handlers return it to run the
    // body again.
    int LoopStart;
    TValue Saved;       // the input x or y, or the parameter's value before the loop
    Extended SavedSlot; // the Parameters slot before the loop
    // Running sum, product or weighted integral sum: it starts at 1 for Product and at 0
    // otherwise, and takes the dimension of the body's first value.
    TValue Accumulator;
};

// One run of a token string. The stacks are left uninitialised: only the pushed part is read.
class Evaluation {
public:
    // F is held by reference, so the view and the token string it points into must outlive the
    // Evaluation; the four inputs are kept by value and may be replaced by loop values.
    Evaluation(const TFormulaView& F, const TValue& X, const TValue& Y, const TValue& Z,
               const TValue& W, bool UseCached, int Depth)
        : f_(F), x_(X), y_(Y), z_(Z), w_(W), useCached_(UseCached), depth_(Depth) {}

    TValue Run();

private:
    // When the stack already holds OperandStackSize values, the value is dropped and failed_ is
    // set, which ends Run at the next token with an undefined result.
    void Push(const TValue& v) {
        if (count_ == OperandStackSize) {
            failed_ = true;
            return;
        }
        s_.stack[count_++] = v;
    }
    TValue Pop() {
        // An empty stack yields an undefined scalar instead of failing, so a token short of
        // arguments works on undefined ones.
        if (count_ == 0) return EmptyValue(1);
        return s_.stack[--count_];
    }

    void PushVariable(char16_t t);
    void CallUserFunction(char16_t t);
    void CallMultiArg(MultiArgRoutine routine);
    void PushPointPart();
    void OpenBinder(std::uint8_t kind, std::size_t pos);
    // Ends one pass of the innermost binder; the position to continue from.
    std::size_t EndPass(std::size_t pos);
    std::size_t EndSumPass(BinderFrame& fr, const TValue& v, std::size_t pos);
    std::size_t EndIntgrPass(BinderFrame& fr, const TValue& v, std::size_t pos);
    std::size_t RunNumericBinder(char16_t t, std::size_t pos);
    void SetBound(const BinderFrame& fr, Extended v);
    void CloseFrame();

    const TFormulaView& f_;
    TValue x_, y_, z_, w_;
    bool useCached_;
    // The depth EvaluateFormula has already counted for this run; it is passed to every nested
    // evaluation so that the MaxEvalDepth limit counts through them.
    int depth_;
    // Number of pushed values; the top is stack[count_ - 1].
    int count_ = 0;
    // Open binder frames; the innermost is frame[frames_ - 1].
    int frames_ = 0;
    // Set on a stack or frame overflow or a bad argument count; Run then stops and returns
    // undefined.
    bool failed_ = false;
    union Storage {
        Storage() {}
        TValue stack[OperandStackSize];
    };
    Storage s_;
    union FrameStorage {
        FrameStorage() {}
        BinderFrame frame[BinderFrameLimit];
    };
    FrameStorage fs_;
};

// x, y, z and w push the run's inputs, which SetBound may have replaced with a loop value. Any
// other token goes first to FixedTokenValue and otherwise reads Parameters counted from tk::a, so
// tk::a + 2 reads Parameters[3].
void Evaluation::PushVariable(char16_t t) {
    switch (t) {
    case tk::x: Push(x_); return;
    case tk::y: Push(y_); return;
    case tk::z: Push(z_); return;
    case tk::w: Push(w_); return;
    default: break;
    }
    TValue r;
    if (FixedTokenValue(t, r))
        Push(r);
    else
        Push(RealValue(Parameters[t - tk::a + 1].value)); // a..k
}

void Evaluation::CallUserFunction(char16_t t) {
    // Arguments are popped in reverse: w is the top, and the mode lies under x.
    TValue w = Pop(), z = Pop(), y = Pop(), x = Pop();
    const TValue mode = Pop();
    // A point argument stands for its two coordinates.
    if (x.dimension == 2) {
        w = z;
        z = y;
        ValueY(x, y);
        ValueX(x, x);
    }
    if (z.dimension == 2) {
        ValueY(z, w);
        ValueX(z, z);
    }
    const TTarvikfunction& G = UserFunctions[UserFunctionIndexOfToken(t)];
    int m = -1;
    RoundedInt(mode, m);
    TValue r = EmptyValue(1);
    switch (m) {
    // The stop state is global, so ignoring the nested outcome here is enough: the enclosing
    // EvaluateFormula reads it through CurrentOutcome.
    case 0: NestedOutcome(EvaluateFunction(G, x, y, z, w, false, depth_, r)); break;
    case 1:
    case 2:
        // A null hook leaves r undefined.
        if (EvalHooks().Derivative) EvalHooks().Derivative(m, G, x, y, z, w, depth_, r);
        break;
    case 3:
        if (EvalHooks().IntegralFunction) EvalHooks().IntegralFunction(G, x, y, z, w, depth_, r);
        break;
    // Any mode other than 0 to 3 yields the last argument, after point splitting.
    default: r = w; break;
    }
    Push(r);
}

void Evaluation::CallMultiArg(MultiArgRoutine routine) {
    int n = 0;
    // The top value is the argument count, from 0 to MultiArgLimit; a count outside that range
    // fails the whole run.
    if (!RoundedInt(Pop(), n) || n < 0 || n > MultiArgLimit) {
        failed_ = true;
        return;
    }
    TValue args[MultiArgLimit];
    // args[0] is the formula's last argument, so routines receive their arguments in reverse
    // order.
    for (int k = 0; k < n; ++k) args[k] = Pop();
    TValue r = EmptyValue(1);
    routine(std::span<const TValue>(args, static_cast<std::size_t>(n)), r);
    Push(r);
}

void Evaluation::PushPointPart() {
    const TValue part = Pop();
    const TValue number = Pop();
    int no = 0, m = 0;
    TValue r = EmptyValue(2);
    // The point number must round to 1..MaxPoints; otherwise an undefined pair is pushed.
    if (RoundedInt(number, no) && RoundedInt(part, m) && no >= 1 && no <= MaxPoints)
        NestedOutcome(GetPointValue(no, m, x_, y_, z_, w_, useCached_, depth_, r));
    Push(r);
}

void Evaluation::SetBound(const BinderFrame& fr, Extended v) {
    if (fr.ParamIndex == NoSlot) return;
    Parameters[fr.ParamIndex].value = v;
    // When the slot belongs to x or y, the input is updated too, so tk::x and tk::y inside the
    // body see the loop value.
    if (fr.ParamIndex == ParamX) x_ = RealValue(v);
    if (fr.ParamIndex == ParamY) y_ = RealValue(v);
}

// Gives the bound variable back its value from before the loop, the Parameters slot of x and
// y included, so a later evaluation at the current y does not see a loop value.
void Evaluation::CloseFrame() {
    // The frame is popped even when it binds no slot.
    const BinderFrame& fr = fs_.frame[--frames_];
    if (fr.ParamIndex == NoSlot) return;
    Parameters[fr.ParamIndex].value = fr.SavedSlot;
    if (fr.ParamIndex == ParamX) x_ = fr.Saved;
    if (fr.ParamIndex == ParamY) y_ = fr.Saved;
}

void Evaluation::OpenBinder(std::uint8_t kind, std::size_t pos) {
    if (frames_ == BinderFrameLimit) {
        failed_ = true;
        return;
    }
    // The stack holds lo, hi and the index, with the index on top. An index that rounds into
    // Parameters' range is bound; otherwise the loop runs and no variable changes.
    const TValue index = Pop();
    const TValue hi = Pop();
    const TValue lo = Pop();
    BinderFrame& fr = fs_.frame[frames_++];
    int slot = NoSlot;
    const bool hasSlot =
        RoundedInt(index, slot) && slot >= Parameters.Low() && slot <= Parameters.High();
    fr.Start(kind, lo, hi, hasSlot);
    fr.ParamIndex = hasSlot ? slot : NoSlot;
    fr.LoopStart = static_cast<int>(pos + 1);
    fr.Accumulator = kind == bkProduct ? ComplexValue(1, 0) : ComplexValue(0, 0);
    if (hasSlot) {
        fr.SavedSlot = Parameters[slot].value;
        // For x and y the run's input is saved rather than the slot, since the two may differ (for
        // example a complex x).
        fr.Saved = slot == ParamX ? x_ : slot == ParamY ? y_ : RealValue(fr.SavedSlot);
    } else {
        fr.SavedSlot = 0;
        fr.Saved = EmptyValue(1);
    }
    // Binds the starting value that Start set before the body's first pass runs.
    SetBound(fr, fr.Current);
}

std::size_t Evaluation::EndSumPass(BinderFrame& fr, const TValue& v, std::size_t pos) {
    // The first value fixes the accumulator's dimension, so a sum of points adds pairs.
    if (fr.FirstPass()) fr.Accumulator.dimension = v.dimension;
    if (fr.PassCounts())
        fr.Accumulator =
            fr.Kind == bkSum ? AddValues(fr.Accumulator, v) : MulValues(fr.Accumulator, v);
    // Advance reports whether another pass follows. The new value is bound even after the last
    // pass, and CloseFrame then restores the slot.
    const bool again = fr.Advance();
    SetBound(fr, fr.Current);
    if (!fr.Valid) fr.Accumulator = EmptyValue(v.dimension);
    // Returning LoopStart sends Run back to the body's first token, because Run skips its own
    // ++pos for this token.
    if (again) return static_cast<std::size_t>(fr.LoopStart);
    Push(fr.Accumulator);
    CloseFrame();
    return pos + 1;
}

std::size_t Evaluation::EndIntgrPass(BinderFrame& fr, const TValue& v, std::size_t pos) {
    if (fr.FirstPass()) fr.Accumulator.dimension = v.dimension;
    // Each counted pass adds its value times the pass weight. An undefined value is left out
    // instead of making the integral undefined.
    if (fr.PassCounts() && v.effective)
        fr.Accumulator = AddValues(fr.Accumulator, MulValueByReal(v, fr.PassWeight()));
    const bool again = fr.Advance();
    SetBound(fr, fr.Current);
    if (!fr.Valid) fr.Accumulator = EmptyValue(v.dimension);
    if (again) return static_cast<std::size_t>(fr.LoopStart);
    // The weighted sum is scaled by HalfWidth only when the loop stayed valid.
    Push(fr.Valid ? MulValueByReal(fr.Accumulator, fr.HalfWidth) : EmptyValue(v.dimension));
    CloseFrame();
    return pos + 1;
}

std::size_t Evaluation::EndPass(std::size_t pos) {
    if (frames_ == 0) return pos + 1; // no open binder: the value stays as it is
    const TValue v = Pop();
    BinderFrame& fr = fs_.frame[frames_ - 1];
    // The pass value always belongs to the innermost open frame.
    return fr.Kind == bkIntgr ? EndIntgrPass(fr, v, pos) : EndSumPass(fr, v, pos);
}

std::size_t Evaluation::RunNumericBinder(char16_t t, std::size_t pos) {
    const TValue n = Pop();
    // The body is the tokens after pos up to the matching Send, or up to the end if there is none.
    const TFormulaView body = NumericBinderBody(f_, pos);
    const std::size_t bodyLength = body.Exec.size();
    TValue r = EmptyValue(1);
    int number = 0;
    if (t == tk::cof) {
        // cof takes only a defined n that rounds to an integer from 0 to 9.
        if (n.effective && n.value >= 0 && n.value < 10 && RoundedInt(n, number) &&
            EvalHooks().Coefficient)
            EvalHooks().Coefficient(number, body, r);
    } else if (RoundedInt(n, number) && EvalHooks().SolveRoot) {
        EvalHooks().SolveRoot(body, number, y_, z_, w_, r);
    }
    Push(r);
    // With the binder at 10 and a five-token body at 11..15, Send is at 16 and the run continues
    // at 17. Without a Send, the result lies past the end and Run stops.
    return pos + 1 + bodyLength + 1; // past the matching Send
}

TValue Evaluation::Run() {
    const std::u16string_view s = f_.Exec;
    const TRoutineTables& routines = RoutineTables();
    std::size_t pos = 0;
    // Tokens that set pos themselves (EndPass, NumericBinder) use continue to skip the ++pos at
    // the bottom.
    while (pos < s.size() && !failed_) {
        const char16_t t = s[pos];
        switch (ClassifyToken(t, routines)) {
        case TTokenAction::Variable: PushVariable(t); break;
        case TTokenAction::YFunction: {
            TValue r;
            NestedOutcome(EvaluateAtX(YfxFunctions[t - tk::y1 + 1].equation, x_, false, depth_, r));
            Push(r);
            break;
        }
        case TTokenAction::PairOfXY:
        case TTokenAction::PairOfZW: {
            TValue r;
            // tk::X pairs x and y; every other pair token pairs z and w.
            if (t == tk::X)
                PairValue(x_, y_, r);
            else
                PairValue(z_, w_, r);
            Push(r);
            break;
        }
        case TTokenAction::Point: {
            TValue r;
            PointTokenValue(t, x_, y_, z_, w_, depth_, r);
            Push(r);
            break;
        }
        case TTokenAction::ConstantSlot:
            // A view with no constant list gives undefined.
            Push(f_.Consts ? (*f_.Consts)[tk::SlotOfCode(t)] : EmptyValue(1));
            break;
        case TTokenAction::OneArg: {
            TValue r = EmptyValue(1);
            // r starts undefined, so a routine that writes nothing leaves it undefined.
            routines.OneArg[t](Pop(), r);
            Push(r);
            break;
        }
        case TTokenAction::PointPart: PushPointPart(); break;
        case TTokenAction::TwoArg: {
            // The second operand is on top, so it is popped first.
            const TValue b = Pop();
            const TValue a = Pop();
            TValue r = EmptyValue(1);
            routines.TwoArg[t](a, b, r);
            Push(r);
            break;
        }
        case TTokenAction::UserFunction: CallUserFunction(t); break;
        case TTokenAction::MultiArg: CallMultiArg(routines.MultiArg[t]); break;
        case TTokenAction::Binder: OpenBinder(BinderKindOf(t), pos); break;
        case TTokenAction::EndPass: pos = EndPass(pos); continue;
        case TTokenAction::NumericBinder: pos = RunNumericBinder(t, pos); continue;
        case TTokenAction::Undefined: Push(EmptyValue(1)); break;
        case TTokenAction::None: break;
        }
        ++pos;
    }
    // Loops left open by a failure still give their variables back.
    while (frames_ > 0) CloseFrame();
    if (failed_) return EmptyValue(1);
    // Only the top value is returned, and anything beneath it is ignored; an empty stack gives
    // undefined.
    return Pop();
}

} // namespace

EvalOutcome EvaluateFormula(const TFormulaView& F, const TValue& X, const TValue& Y,
                            const TValue& Z, const TValue& W, bool UseCached, int Depth, TValue& R) {
    // A call at depth 4 or less starts afresh after an earlier overflow, while the rest of an
    // overflowing chain returns at once at every level.
    if (Depth <= 4) EvalAborted = false;
    if (EvalAborted || F.Exec.empty()) {
        R = EmptyValue(1);
        return CurrentOutcome();
    }
    // This evaluation now counts: a first call with Depth 0 runs at 1, and the call that would run
    // at 51 is refused.
    ++Depth;
    if (Depth > MaxEvalDepth) {
        R = EmptyValue(1);
        EvalAborted = true;
        return CurrentOutcome();
    }
    // The scope is made before the run and ends after the outcome is read. The outermost scope
    // clears Stopped in its destructor, so reading the outcome later would miss the stop.
    const EvalStopScope stoppable;
    Evaluation e(F, X, Y, Z, W, UseCached, Depth);
    CleanValue(e.Run(), R);
    const EvalOutcome outcome = CurrentOutcome();
    // A stopped run never hands on a partial value, only an undefined one of the same dimension
    // kind.
    if (outcome == EvalOutcome::Stopped) R = EmptyValue(R.dimension == 2 ? 2 : 1);
    return outcome;
}

EvalOutcome EvaluateAtX(const TTarvikfunction& F, const TValue& X, bool UseCached, int Depth,
                        TValue& R) {
    return EvaluateFunction(F, X, RealValue(Parameters[ParamY].value), RealValue(0), RealValue(0),
                            UseCached, Depth, R);
}

void ParamTokenValue(char16_t Token, TValue& R) {
    R = RealValue(Parameters[TokenIndexFromFirstParam(Token)].value);
}

void PointTokenValue(char16_t Token, const TValue& X, const TValue& Y, const TValue& Z,
                     const TValue& W, int Depth, TValue& R) {
    // Part 0 gives the whole point as a pair, without using the cache.
    NestedOutcome(GetPointValue(TokenIndexFromFirstPoint(Token), 0, X, Y, Z, W, false, Depth, R));
}

TFormulaView NumericBinderBody(const TFormulaView& F, std::size_t pos) {
    const std::u16string_view rest = F.Exec.substr(pos + 1);
    // rest begins just after the binder token, so the count starts at 1 for that binder.
    const int m = FindMatchingSend(tk::Send, rest);
    TFormulaView body;
    body.Exec = rest.substr(0, m < 0 ? rest.size() : static_cast<std::size_t>(m));
    body.Consts = F.Consts;
    return body;
}

// Nested binders raise the level so that their own closing token does not end the search: for
// [Sum, a, Close, b, Close], the level goes 2, 1, 0 and the result is 4.
int FindMatchingSend(char16_t Close, std::u16string_view Tokens) {
    int level = 1;
    for (std::size_t k = 0; k < Tokens.size(); ++k) {
        const char16_t t = Tokens[k];
        if (t == tk::Sum || t == tk::Product || t == tk::cof || t == tk::Intgr || t == tk::solv ||
            t == tk::intrF)
            ++level;
        else if (t == Close)
            --level;
        if (level < 1) return static_cast<int>(k);
    }
    return -1;
}
