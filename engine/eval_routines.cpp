/*
 * Builds, once, three routine tables indexed by token code: one for routines of one argument, one
 * for two, and one for an argument list. Most entries point straight at value-library routines.
 * The small adapters here discard extra outputs such as the index of max, swap operands, unpack
 * the reversed argument list of polygon and path, or call evaluator hooks that may be unset. Where
 * an adapter cannot compute, it gives EmptyValue(1), and tokens never assigned keep a null entry.
 */
#include "engine/eval_routines.h"

#include "core/document_tables.h"
#include "core/polynomial_roots.h"
#include "core/tvalue_arith.h"
#include "core/value_colours.h"
#include "core/value_curves.h"
#include "core/value_functions.h"
#include "core/value_geometry.h"
#include "core/value_table.h"
#include "engine/evaluator_hooks.h"
#include "engine/token_codes.h"

namespace {

// Tokens that pass the compiler without a meaning (".r" after anything but a point letter,
// ZZZZZ, caseF) give the undefined number.
void UndefinedOneArg(TValue, TValue& R) {
    R = EmptyValue(1);
}
void UndefinedTwoArg(TValue, TValue, TValue& R) {
    R = EmptyValue(1);
}
void UndefinedMultiArg(std::span<const TValue>, TValue& R) {
    R = EmptyValue(1);
}

// Percent maps here: ValuePower receives the operands in swapped order.
void ReversedPower(TValue a, TValue b, TValue& r) {
    ValuePower(b, a, r);
}
void AndRoutine(TValue a, TValue b, TValue& r) {
    // ValueAnd's extra output is discarded; the or, max, min and caseno adapters drop theirs the
    // same way.
    int which;
    ValueAnd(a, b, which, r);
}
void OrRoutine(TValue a, TValue b, TValue& r) {
    int which;
    ValueOr(a, b, which, r);
}
void MaxRoutine(std::span<const TValue> args, TValue& r) {
    int idx;
    ValueMax(args, idx, r);
}
void MinRoutine(std::span<const TValue> args, TValue& r) {
    int idx;
    ValueMin(args, idx, r);
}
void CasenoRoutine(std::span<const TValue> args, TValue& r) {
    int idx;
    ValueCaseno(args, idx, r);
}
// polygon(t, P1, ..., Pn): t is the first source argument, the last entry.
void PolygonRoutine(std::span<const TValue> args, TValue& r) {
    if (args.empty()) {
        r = EmptyValue(1);
        return;
    }
    // Arguments arrive reversed, so args.back() is t and the first size - 1 entries are the
    // points, last point first.
    ValuePolygon(args.back(), args.first(args.size() - 1), r);
}
void PairRoutine(TValue a, TValue b, TValue& r) {
    PairValue(a, b, r);
}

// stepsize: the compiler puts the parameter's index as the argument.
void StepSize(TValue a, TValue& r) {
    std::int32_t i;
    // The value must be effective and round to an index within Parameters' bounds; an argument of
    // 3 yields Parameters[3].Delta, and anything else gives the undefined value.
    if (!a.effective || !RoundToInt32(a.value, i) || i < Parameters.Low() ||
        i > Parameters.High()) {
        r = EmptyValue(1);
        return;
    }
    r = RealValue(Parameters[i].Delta);
}
void PressedRoutine(TValue a, TValue& r) {
    // pressed, area and areasize go through evaluator hooks; with no hook installed they give the
    // undefined value.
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
    // Same reversed order as polygon, so t is args.back().
    EvalHooks().Path(args.back(), args.first(args.size() - 1), r);
}

TRoutineTables BuildTables() {
    // Entries not assigned keep the null from TRoutineTables' empty initialisers, meaning the
    // token has no routine of that shape.
    TRoutineTables t;
    auto& one = t.OneArg;
    one[tk::sin] = ValueSin;
    one[tk::cos] = ValueCos;
    one[tk::tan] = ValueTan;
    one[tk::arcsin] = ValueArcSin;
    one[tk::arccos] = ValueArcCos;
    one[tk::arctan] = ValueArcTan;
    one[tk::sinh] = ValueSinh;
    one[tk::cosh] = ValueCosh;
    one[tk::tanh] = ValueTanh;
    one[tk::exp] = ValueExp;
    one[tk::ln] = ValueLn;
    one[tk::log] = ValueLog;
    one[tk::Sqrt] = ValueSqrt;
    one[tk::Cbrt] = ValueCbrt;
    one[tk::sign] = ValueSign;
    // unit shares the sign routine.
    one[tk::unit] = ValueSign;
    one[tk::abs] = ValueAbs;
    one[tk::Int] = ValueInt;
    one[tk::round] = ValueRound;
    one[tk::frc] = ValueFrc;
    one[tk::rnd] = ValueRnd;
    one[tk::Gamma] = ValueGamma;
    one[tk::conj] = ValueConj;
    one[tk::UMinus] = ValueNeg;
    one[tk::Factorial] = ValueFactorial;
    one[tk::Degree] = ValueDegree;
    one[tk::Not] = ValueNot;
    one[tk::roll] = ValueRoll;
    // .x and .y read coordinates, while .r has no routine here and gives the undefined value.
    one[tk::DotX] = ValueX;
    one[tk::DotY] = ValueY;
    one[tk::Pressed] = PressedRoutine;
    one[tk::AverageC] = ValueAverageC;
    one[tk::CountC] = ValueCountC;
    one[tk::SumC] = ValueSumC;
    one[tk::StdvC] = ValueStdvC;
    one[tk::MaxC] = ValueMaxC;
    one[tk::MinC] = ValueMinC;
    one[tk::area] = AreaRoutine;
    one[tk::areasize] = AreaSizeRoutine;
    one[tk::stepsize] = StepSize;
    one[tk::DotR] = UndefinedOneArg;

    auto& two = t.TwoArg;
    two[tk::Plus] = ValueAdd;
    two[tk::Minus] = ValueSub;
    two[tk::Cross] = ValueTimes;
    two[tk::Dot] = ValueMul;
    two[tk::Slash] = ValueDiv;
    two[tk::Caret] = ValuePower;
    two[tk::Percent] = ReversedPower;
    two[tk::Lt] = ValueLess;
    two[tk::Le] = ValueLessEqual;
    two[tk::Gt] = ValueGreater;
    two[tk::Ge] = ValueGreaterEqual;
    two[tk::Eq] = ValueEqual;
    two[tk::Ne] = ValueNotEqual;
    two[tk::And] = AndRoutine;
    two[tk::Or] = OrRoutine;
    two[tk::Mod] = ValueMod;
    two[tk::gcd] = ValueGcd;
    two[tk::lcm] = ValueLcm;
    two[tk::nCr] = ValueNCr;
    two[tk::nPr] = ValueNPr;
    two[tk::LogBase] = ValueLogBase;
    two[tk::Beta] = ValueBeta;
    // CPS is the pair constructor that InsertPairConstructors puts before a bracketed pair.
    two[tk::CPS] = PairRoutine;
    two[tk::Cells] = ValueCells;
    two[tk::CellsP] = ValueCellsP;
    two[tk::CorrelC] = ValueCorrelC;
    two[tk::QrtlC] = ValueQrtlC;
    two[tk::ZZZZZ] = UndefinedTwoArg;

    auto& multi = t.MultiArg;
    multi[tk::max] = MaxRoutine;
    multi[tk::min] = MinRoutine;
    // execno and caseno are the tokens RewriteCase produces from case.
    multi[tk::execno] = ValueExecno;
    multi[tk::caseno] = CasenoRoutine;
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
    multi[tk::areaS] = ValueAreaS;
    multi[tk::rgb] = ValueRgb;
    multi[tk::hsl] = ValueHsl;
    multi[tk::bezier] = ValueBezier;
    multi[tk::polygon] = PolygonRoutine;
    multi[tk::path] = PathRoutine;
    multi[tk::caseF] = UndefinedMultiArg;
    return t;
}

} // namespace

const TRoutineTables& RoutineTables() {
    // A function-local static, so the tables are built on the first call and shared by every later
    // one.
    static const TRoutineTables tables = BuildTables();
    return tables;
}
