#include "engine/eval_routines.h"

#include "core/document_tables.h"
#include "core/polynomial_roots.h"
#include "core/tvalue_arith.h"
#include "core/value_geometry.h"
#include "engine/evaluator_hooks.h"
#include "engine/token_codes.h"

void UndefinedOneArg(TValue, TValue& R) {
    R = EmptyValue(1);
}
void UndefinedTwoArg(TValue, TValue, TValue& R) {
    R = EmptyValue(1);
}
void UndefinedMultiArg(std::span<const TValue>, TValue& R) {
    R = EmptyValue(1);
}

namespace {

void ReversedPower(TValue a, TValue b, TValue& r) {
    // Stands for ValuePower(b, a) once the value library offers the power.
    UndefinedTwoArg(b, a, r);
}
void AndRoutine(TValue a, TValue b, TValue& r) {
    int which;
    ValueAnd(a, b, which, r);
}
void OrRoutine(TValue a, TValue b, TValue& r) {
    int which;
    ValueOr(a, b, which, r);
}
void PairRoutine(TValue a, TValue b, TValue& r) {
    PairValue(a, b, r);
}

// stepsize: the compiler puts the parameter's index as the argument.
void StepSize(TValue a, TValue& r) {
    std::int32_t i;
    if (!a.effective || !RoundToInt32(a.value, i) || i < Parameters.Low() ||
        i > Parameters.High()) {
        r = EmptyValue(1);
        return;
    }
    r = RealValue(Parameters[i].Delta);
}
void PressedRoutine(TValue a, TValue& r) {
    if (EvalHooks().Pressed)
        EvalHooks().Pressed(a, r);
    else
        r = EmptyValue(1);
}
void AreaRoutine(TValue a, TValue& r) {
    if (EvalHooks().Area)
        EvalHooks().Area(a, r);
    else
        r = EmptyValue(1);
}
void AreaSizeRoutine(TValue a, TValue& r) {
    if (EvalHooks().AreaSize)
        EvalHooks().AreaSize(a, r);
    else
        r = EmptyValue(1);
}

// path(t, P1, ..., Pn): t is the first source argument, the last entry.
void PathRoutine(std::span<const TValue> args, TValue& r) {
    if (args.empty() || !EvalHooks().Path) {
        r = EmptyValue(1);
        return;
    }
    EvalHooks().Path(args.back(), args.first(args.size() - 1), r);
}

TRoutineTables BuildTables() {
    TRoutineTables t;
    auto& one = t.OneArg;
    for (char16_t c :
         {tk::sin,   tk::cos,   tk::tan,       tk::arcsin, tk::arccos, tk::arctan,   tk::sinh,
          tk::cosh,  tk::tanh,  tk::exp,       tk::ln,     tk::log,    tk::Sqrt,     tk::Cbrt,
          tk::sign,  tk::unit,  tk::abs,       tk::Int,    tk::round,  tk::frc,      tk::rnd,
          tk::Gamma, tk::conj,  tk::Factorial, tk::Degree, tk::roll,   tk::AverageC, tk::CountC,
          tk::SumC,  tk::StdvC, tk::MaxC,      tk::MinC,   tk::DotR})
        one[c] = UndefinedOneArg;
    one[tk::UMinus] = ValueNeg;
    one[tk::Not] = ValueNot;
    one[tk::DotX] = ValueX;
    one[tk::DotY] = ValueY;
    one[tk::Pressed] = PressedRoutine;
    one[tk::area] = AreaRoutine;
    one[tk::areasize] = AreaSizeRoutine;
    one[tk::stepsize] = StepSize;

    auto& two = t.TwoArg;
    two[tk::Plus] = ValueAdd;
    two[tk::Minus] = ValueSub;
    two[tk::Cross] = ValueTimes;
    two[tk::Dot] = ValueMul;
    two[tk::Slash] = ValueDiv;
    two[tk::Caret] = UndefinedTwoArg;
    two[tk::Percent] = ReversedPower;
    two[tk::Lt] = ValueLess;
    two[tk::Le] = ValueLessEqual;
    two[tk::Gt] = ValueGreater;
    two[tk::Ge] = ValueGreaterEqual;
    two[tk::Eq] = ValueEqual;
    two[tk::Ne] = ValueNotEqual;
    two[tk::And] = AndRoutine;
    two[tk::Or] = OrRoutine;
    two[tk::CPS] = PairRoutine;
    for (char16_t c : {tk::Mod, tk::gcd, tk::lcm, tk::nCr, tk::nPr, tk::LogBase, tk::Beta,
                       tk::Cells, tk::CellsP, tk::CorrelC, tk::QrtlC, tk::ZZZZZ})
        two[c] = UndefinedTwoArg;

    auto& multi = t.MultiArg;
    multi[tk::len] = ValueLen;
    multi[tk::arg] = ValueArg;
    multi[tk::det] = ValueDet;
    multi[tk::mid] = ValueMid;
    multi[tk::rot] = ValueRot;
    multi[tk::intr] = ValueIntr;
    multi[tk::perp] = ValuePerp;
    multi[tk::perpL] = ValuePerpL;
    multi[tk::Ccentr] = ValueCcentr;
    multi[tk::Icentr] = ValueIcentr;
    multi[tk::Hcentr] = ValueHcentr;
    multi[tk::Gcentr] = ValueGcentr;
    multi[tk::Ecentr] = ValueEcentr;
    multi[tk::Crad] = ValueCrad;
    multi[tk::Irad] = ValueIrad;
    multi[tk::Ptan] = ValuePtan;
    multi[tk::proj] = ValueProj;
    multi[tk::projz] = ValueProjz;
    multi[tk::solut4] = ValueSolut4;
    multi[tk::path] = PathRoutine;
    for (char16_t c : {tk::max, tk::min, tk::execno, tk::caseno, tk::areaS, tk::rgb, tk::hsl,
                       tk::bezier, tk::polygon, tk::caseF})
        multi[c] = UndefinedMultiArg;
    return t;
}

} // namespace

const TRoutineTables& RoutineTables() {
    static const TRoutineTables tables = BuildTables();
    return tables;
}
