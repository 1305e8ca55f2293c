// Column operations: folding, scaling, the continuity rules and "=" over columns.
#include "engine/column_ops.h"

#include "core/value_functions.h"
#include "core/value_modes.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Columns 0..n holding x0 + c·dx.
struct Columns {
    ColumnSpan cols;
    TAValue x;
    Columns(Extended x0, Extended dx, int n) : cols{0, n} {
        // With x0 = -1.05 and dx = 0.1, column 10 holds -0.05 and column 11 holds 0.05, so a sign
        // change of x falls between them and is flagged at column 11 in the cases below.
        for (int c = 0; c <= n; ++c) x.D[c] = RealValue(x0 + c * dx);
        x.constance = false;
    }
    // Builds an operand that holds v over the whole span; the tests below expect results computed
    // only from such operands to stay constant.
    TAValue Constant(const TValue& v) const {
        TAValue a;
        FillSpan(cols, v, a);
        return a;
    }
};

// Collects the columns whose shared ColumnContinue entry has the CertainBreak bit set, so a test
// compares whole sets of flagged columns and not single entries.
std::set<int> CertainBreaks(const ColumnSpan& cols) {
    std::set<int> s;
    for (int c = cols.lo; c <= cols.hi; ++c)
        if (ColumnContinue[c] & CertainBreak) s.insert(c);
    return s;
}

// Sets KakuMode for one scope and restores the saved value on destruction, so one case's angle
// unit never leaks into later cases or tests; copying is deleted so the restore runs once.
class AngleUnit {
public:
    explicit AngleUnit(std::uint8_t kaku) : saved_(KakuMode) { KakuMode = kaku; }
    ~AngleUnit() { KakuMode = saved_; }
    AngleUnit(const AngleUnit&) = delete;
    AngleUnit& operator=(const AngleUnit&) = delete;

private:
    std::uint8_t saved_;
};

// The poles are marked from the argument before any value is computed, which lets a later
// operation on the result leave those marks in place.
void Tan(const Columns& g, const TAValue& a, TAValue& r) {
    MarkTanPoles(g.cols, a);
    ApplyUnaryColumns(g.cols, ValueTan, a, r);
}

void Divide(const Columns& g, const TAValue& a, const TAValue& b, TAValue& r) {
    MarkDivisorSignChanges(g.cols, a, b);
    ApplyBinaryColumns(g.cols, ValueDiv, a, b, r);
}

void Power(const Columns& g, const TAValue& a, const TAValue& b, TAValue& r) {
    MarkPowerPoles(g.cols, a, b);
    ApplyBinaryColumns(g.cols, ValuePower, a, b, r);
}

// One row of the table test: the span of x, the angle unit, the formula to run, and the exact set
// of columns expected to carry a certain break.
struct FlagCase {
    std::string name;
    Extended x0, dx;
    int n;
    std::uint8_t kaku;
    std::function<void(const Columns&, TAValue&)> formula;
    std::set<int> breaks;
};

} // namespace

// Degrees with step 10 put the poles 90 and 270 on columns 9 and 27, and both the pole column and
// the next one are flagged. With step 7 they fall between columns 12/13 and 38/39, so only 13 and
// 39 are flagged. In radians with step 0.1, pi/2 lies between columns 15 and 16 and 3pi/2 between
// 47 and 48, giving 16 and 48.
TEST(ColumnContinuity, FlagsTheBreaksOfEachRuleAndNothingElse) {
    const std::vector<FlagCase> cases = {
        {"1/x across 0 without a column on it",
         -1.05L,
         0.1L,
         20,
         1,
         [](const Columns& g, TAValue& r) { Divide(g, g.Constant(RealValue(1)), g.x, r); },
         {11}},
        {"1/(x-2) with a column on 2",
         0,
         0.5L,
         8,
         1,
         [](const Columns& g, TAValue& r) {
             // Column 4 holds x = 2 exactly, so the divisor is zero on a column and no break is
             // expected.
             TAValue d;
             ApplyBinaryColumns(g.cols, ValueSub, g.x, g.Constant(RealValue(2)), d);
             Divide(g, g.Constant(RealValue(1)), d, r);
         },
         {}},
        {"tan in degrees over 0..360",
         0,
         10,
         36,
         2,
         [](const Columns& g, TAValue& r) { Tan(g, g.x, r); },
         {9, 10, 27, 28}},
        {"tan in degrees, poles between columns",
         0,
         7,
         51,
         2,
         [](const Columns& g, TAValue& r) { Tan(g, g.x, r); },
         {13, 39}},
        {"tan in radians",
         0,
         0.1L,
         63,
         1,
         [](const Columns& g, TAValue& r) { Tan(g, g.x, r); },
         {16, 48}},
        {"0*tan keeps the poles of tan",
         0,
         10,
         36,
         2,
         [](const Columns& g, TAValue& r) {
             TAValue t;
             Tan(g, g.x, t);
             // Multiplying by 0 removes the poles from the values but not from ColumnContinue,
             // which is why the tan breaks are still expected.
             ApplyBinaryColumns(g.cols, ValueMul, g.Constant(RealValue(0)), t, r);
         },
         {9, 10, 27, 28}},
        {"int",
         0,
         0.25L,
         12,
         1,
         [](const Columns& g, TAValue& r) {
             ApplyUnaryColumns(g.cols, ValueInt, g.x, r);
             // int jumps at x = 1, 2 and 3, which are columns 4, 8 and 12 at step 0.25.
             MarkValueChanges(g.cols, r);
         },
         {4, 8, 12}},
        {"frc",
         0,
         0.25L,
         12,
         1,
         [](const Columns& g, TAValue& r) {
             // Unlike int, frc marks its steps from the argument before computing, yet the
             // expected breaks are the same columns.
             MarkIntSteps(g.cols, g.x);
             ApplyUnaryColumns(g.cols, ValueFrc, g.x, r);
         },
         {4, 8, 12}},
        {"sqrt at the edge of its domain",
         -0.55L,
         0.1L,
         10,
         1,
         [](const Columns& g, TAValue& r) { ApplyUnaryColumns(g.cols, ValueSqrt, g.x, r); },
         {}},
        {"x^(-2) across 0",
         -1.05L,
         0.1L,
         20,
         1,
         [](const Columns& g, TAValue& r) { Power(g, g.x, g.Constant(RealValue(-2)), r); },
         {11}},
        {"x^2 across 0",
         -1.05L,
         0.1L,
         20,
         1,
         [](const Columns& g, TAValue& r) { Power(g, g.x, g.Constant(RealValue(2)), r); },
         {}},
        {"x^(1/2) across 0",
         -1.05L,
         0.1L,
         20,
         1,
         [](const Columns& g, TAValue& r) { Power(g, g.x, g.Constant(RealValue(0.5L)), r); },
         {}},
        {"max(x,-x) without a column on 0",
         -1.05L,
         0.1L,
         20,
         1,
         [](const Columns& g, TAValue& r) {
             TAValue m;
             ApplyUnaryColumns(g.cols, ValueNeg, g.x, m);
             const TAValue* args[] = {&m, &g.x};
             // max switches from -x to x between columns 10 and 11; on the next case column 4
             // holds x = 0, where both operands are equal, so no break is expected.
             ApplyMultiSelectColumns(g.cols, ValueMax, args, r);
         },
         {11}},
        {"max(x,-x) with a column on 0",
         -1,
         0.25L,
         8,
         1,
         [](const Columns& g, TAValue& r) {
             TAValue m;
             ApplyUnaryColumns(g.cols, ValueNeg, g.x, m);
             const TAValue* args[] = {&m, &g.x};
             ApplyMultiSelectColumns(g.cols, ValueMax, args, r);
         },
         {}},
    };
    for (const FlagCase& k : cases) {
        SCOPED_TRACE(k.name);
        AngleUnit unit(k.kaku);
        const Columns g(k.x0, k.dx, k.n);
        // ColumnContinue is a shared table that the marking calls only add to, so it is cleared
        // before each formula.
        ClearColumnContinuity();
        TAValue r;
        k.formula(g, r);
        EXPECT_EQ(CertainBreaks(g.cols), k.breaks);
        // A break is recorded at the column after a change, so the first column must carry no flag
        // at all.
        EXPECT_EQ(ColumnContinue[g.cols.lo], 0);
    }
}

TEST(ColumnContinuity, ADivisorOnZeroLeavesThatColumnUndefined) {
    const Columns g(0, 0.5L, 8);
    TAValue d, r;
    ApplyBinaryColumns(g.cols, ValueSub, g.x, g.Constant(RealValue(2)), d);
    // Clearing after the subtraction leaves only the marks made by the division.
    ClearColumnContinuity();
    Divide(g, g.Constant(RealValue(1)), d, r);
    // Column 4 is where x - 2 is zero; its neighbours, x = 1.5 and 2.5, stay defined.
    EXPECT_FALSE(r.D[4].effective);
    EXPECT_TRUE(r.D[3].effective && r.D[5].effective);
}

TEST(ColumnContinuity, AndOrBreakOnlyWhereTheChosenOperandSwitchesBetweenDifferentValues) {
    const Columns g(-1, 0.25L, 8);
    // x>0 or -1: the choice moves from -1 (b) to x (a) where x becomes positive.
    TAValue pos, r;
    // x > 0 is false up to column 4 (x = 0) and true from column 5 (x = 0.25), so the choice
    // switches at column 5.
    ApplyBinaryColumns(g.cols, ValueGreater, g.x, g.Constant(RealValue(0)), pos);
    ClearColumnContinuity();
    ApplySelectColumns(g.cols, ValueOr, pos, g.Constant(RealValue(-1)), r);
    EXPECT_EQ(CertainBreaks(g.cols), std::set<int>{5});
    // x or -x chooses the larger: the switch is a break unless a column falls on x = 0.
    const Columns apart(-1.05L, 0.1L, 20);
    const Columns onZero(-1, 0.25L, 8);
    for (const Columns* h : {&apart, &onZero}) {
        TAValue neg;
        ApplyUnaryColumns(h->cols, ValueNeg, h->x, neg);
        ClearColumnContinuity();
        ApplySelectColumns(h->cols, ValueOr, h->x, neg, r);
        EXPECT_EQ(CertainBreaks(h->cols), h == &apart ? std::set<int>{11} : std::set<int>{});
        // At column 0 x is -1 or -1.05, negative in both spans, so the result must equal -x there.
        EXPECT_EQ(r.D[0].value, -h->x.D[0].value);
    }
}

// Two constant operands need one call in total; x plus a constant over 101 columns adds 101 calls,
// giving 102.
TEST(ColumnOps, ConstantOperandsAreComputedOnceAndGiveAConstant) {
    const Columns g(0, 1, 100);
    int calls = 0;
    const auto add = [&calls](TValue a, TValue b, TValue& r) {
        ++calls;
        ValueAdd(a, b, r);
    };
    TAValue r;
    ApplyBinaryColumns(g.cols, add, g.Constant(RealValue(2)), g.Constant(RealValue(3)), r);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(r.constance);
    EXPECT_EQ(r.D[0].value, 5);
    EXPECT_EQ(r.D[100].value, 5);
    ApplyBinaryColumns(g.cols, add, g.x, g.Constant(RealValue(3)), r);
    EXPECT_EQ(calls, 102);
    EXPECT_FALSE(r.constance);
    EXPECT_EQ(r.D[100].value, 103);
    const TAValue one = g.Constant(RealValue(1));
    const TAValue* lead[] = {&one, &one};
    ApplyLeadMultiColumns(
        g.cols,
        [](TValue t, std::span<const TValue> args, TValue& v) {
            // With t = 1 and two lead operands, every column gets 1 + 2 = 3 and the result stays
            // constant.
            v = RealValue(t.value + args.size());
        },
        one, lead, r);
    EXPECT_TRUE(r.constance);
    EXPECT_EQ(r.D[7].value, 3);
    ApplyMultiColumns(
        g.cols,
        [](std::span<const TValue> args, TValue& v) {
            // At column 7, x = 7 minus the constant 1 gives 6.
            v = RealValue(args[0].value - args[1].value);
        },
        std::span<const TAValue* const>(std::vector<const TAValue*>{&g.x, &one}), r);
    EXPECT_FALSE(r.constance);
    EXPECT_EQ(r.D[7].value, 6);
}

TEST(ColumnOps, ScaleColumnsScalesDefinedValuesAndKeepsUndefinedOnes) {
    const Columns g(0, 1, 3);
    TAValue a;
    a.D[0] = RealValue(2);
    a.D[1] = ComplexValue(1, -3);
    a.D[2] = EmptyValue(1);
    // 1E4000 needs the wider range of Extended; squaring it below leaves that range.
    a.D[3] = RealValue(1E4000L);
    a.constance = false;
    TAValue r;
    ScaleColumns(g.cols, a, r, 0.5L);
    EXPECT_EQ(r.D[0].value, 1);
    // (1 - 3i) scaled by 0.5 must stay complex, giving 0.5 - 1.5i.
    EXPECT_EQ(r.D[1].dimension, 2);
    EXPECT_EQ(r.D[1].value, 0.5L);
    EXPECT_EQ(r.D[1].Ivalue, -1.5L);
    EXPECT_FALSE(r.D[2].effective);
    EXPECT_FALSE(r.constance);
    // Overflow gives an undefined column, never an infinite one.
    ScaleColumns(g.cols, a, r, 1E4000L);
    EXPECT_FALSE(r.D[3].effective);
    // Source and result are the same array, so each column is read before it is overwritten: 2
    // becomes 4.
    ScaleColumns(g.cols, a, a, 2); // in place
    EXPECT_EQ(a.D[0].value, 4);
    const TAValue c = g.Constant(ComplexValue(1, 2));
    // The constant 1 + 2i scaled by 3 gives 3 + 6i and the result keeps its constance.
    ScaleColumns(g.cols, c, r, 3);
    EXPECT_TRUE(r.constance);
    EXPECT_EQ(r.D[3].value, 3);
    EXPECT_EQ(r.D[3].Ivalue, 6);
}

namespace {
// Returns the columns that hold a defined value, which is how ZeroCrossingColumns marks a root.
std::set<int> TrueColumns(const ColumnSpan& cols, const TAValue& r) {
    std::set<int> s;
    for (int c = cols.lo; c <= cols.hi; ++c)
        if (r.D[c].effective) s.insert(c);
    return s;
}
} // namespace

TEST(ColumnOps, ZeroCrossingMarksTheColumnNearestEachRoot) {
    // x^2 - 4 = 0 on x = -3.02 + 0.1c: the roots lie between columns 9/10 and 49/50.
    const Columns g(-3.02L, 0.1L, 60);
    TAValue sq, d, r;
    ApplyBinaryColumns(g.cols, ValueMul, g.x, g.x, sq);
    ApplyBinaryColumns(g.cols, ValueSub, sq, g.Constant(RealValue(4)), d);
    // x^2 - 4 is 0.0804 at column 10 (x = -2.02) and -0.3136 at column 11 (x = -1.92), so the sign
    // changes between them and the smaller magnitude picks column 10; columns 50 and 51 (x = 1.98
    // and 2.08) give 50 the same way.
    ZeroCrossingColumns(g.cols, d, r, 0.01L);
    // x = -2.02 at 10 is nearer to -2 than -2.12; x = 1.98 at 50 is nearer than 2.08.
    EXPECT_EQ(TrueColumns(g.cols, r), (std::set<int>{10, 50}));
    // A marked column holds the value 1.
    EXPECT_EQ(r.D[10].value, 1);
    EXPECT_FALSE(r.constance);
}

TEST(ColumnOps, ZeroCrossingFindsADoubleRootWithinOnePixel) {
    // (x - 1)^2 = 0 on x = 0.03 + 0.1c: the nearest column is 10 (x = 1.03, value 0.0009).
    const Columns g(0.03L, 0.1L, 20);
    TAValue d, r;
    ApplyBinaryColumns(g.cols, ValueSub, g.x, g.Constant(RealValue(1)), d);
    // The square is written back into d in place; it never changes sign, so only the closeness of
    // the minimum to zero can mark column 10.
    ApplyBinaryColumns(g.cols, ValueMul, d, d, d);
    ZeroCrossingColumns(g.cols, d, r, 0.01L);
    EXPECT_EQ(TrueColumns(g.cols, r), std::set<int>{10});
    // A minimum farther from 0 than one pixel is no root.
    ZeroCrossingColumns(g.cols, d, r, 0.0001L);
    EXPECT_TRUE(TrueColumns(g.cols, r).empty());
    // An exact zero, also at the end columns.
    const Columns e(-1, 0.5L, 4);
    TAValue z;
    ApplyBinaryColumns(e.cols, ValueMul, e.x, e.x, z);
    // At x = -1, -0.5, 0, 0.5, 1 the values are 0, -0.75, -1, -0.75, 0, so the exact zeros are at
    // both end columns.
    ApplyBinaryColumns(e.cols, ValueSub, z, e.Constant(RealValue(1)), z);
    ZeroCrossingColumns(e.cols, z, z, 0); // in place
    EXPECT_EQ(TrueColumns(e.cols, z), (std::set<int>{0, 4}));
}

TEST(ColumnOps, ZeroCrossingOfComplexColumnsComparesEachColumnWithZero) {
    const Columns g(0, 1, 2);
    TAValue a;
    a.D[0] = ComplexValue(0, 0);
    a.D[1] = ComplexValue(0, 1);
    a.D[2] = ComplexValue(0, 0);
    a.constance = false;
    TAValue r;
    // Column 1 holds i, farther than 0.5 from zero, while columns 0 and 2 are exactly zero.
    ZeroCrossingColumns(g.cols, a, r, 0.5L);
    EXPECT_EQ(TrueColumns(g.cols, r), (std::set<int>{0, 2}));
}
