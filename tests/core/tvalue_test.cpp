/*
 * Tests the TValue arithmetic. A TValue carries a dimension (1 for reals, 2 for points or complex
 * numbers), two parts, value and Ivalue, and an `effective` flag that marks it defined. Each
 * operation writes into a result parameter. The global ComplexMode changes how pairs combine, so
 * table cases are run in both modes under a guard that restores the mode. SameValue compares
 * results and prints both values on failure.
 */
#include "core/tvalue_arith.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Short builders for a real, a pair and an undefined value of a given dimension.
TValue R(Extended x) {
    return RealValue(x);
}
TValue C(Extended re, Extended im) {
    return ComplexValue(re, im);
}
TValue U(std::uint8_t d) {
    return EmptyValue(d);
}

// Prints through double, so the message may round extended values that were compared exactly.
std::string Show(const TValue& v) {
    return "(dim " + std::to_string(v.dimension) + ", " + std::to_string(double(v.value)) + ", " +
           std::to_string(double(v.Ivalue)) + (v.effective ? ", defined)" : ", undefined)");
}

// Same kind and definedness; defined values also agree in both parts (to `tol` relative).
::testing::AssertionResult SameValue(const TValue& got, const TValue& want, Extended tol = 0) {
    // Undefined values match on dimension and definedness alone; their parts are ignored.
    bool ok = got.dimension == want.dimension && got.effective == want.effective;
    if (ok && want.effective) {
        // With a tolerance, the bound is relative to max(1,|w|); for w = 1E16 and tol 1E-18 the
        // allowed error is 0.01.
        auto close = [tol](Extended g, Extended w) {
            return tol == 0 ? g == w
                            : std::fabs(g - w) <= tol * std::max<Extended>(1, std::fabs(w));
        };
        ok = close(got.value, want.value) && close(got.Ivalue, want.Ivalue);
    }
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Show(got) << ", want " << Show(want);
}

// Saves ComplexMode and restores it on destruction, even when an assertion fails.
class ModeGuard {
public:
    ModeGuard() : complex(ComplexMode) {}
    ~ModeGuard() { ComplexMode = complex; }

private:
    bool complex;
};

using BinaryOp = void (*)(TValue, TValue, TValue&);

struct BinaryCase {
    const char* what;
    BinaryOp op;
    TValue a, b;
    TValue off; // ComplexMode off
    TValue on;  // ComplexMode on
    Extended tol = 0;
};

// A sum reaching ValueRangeHigh becomes undefined: Top/2 + Top/2 fails, while Top/4 + Top/4 =
// Top/2 stays defined.
const Extended Top = ValueRangeHigh;

// In these cases, a pair times a pair gives the dot product 1·3 + 2·4 = 11 with ComplexMode off
// and the complex product (-5,10) with it on. A true comparison gives 1, and a false one gives an
// undefined real. Equality allows a gap of 5E-10 but not 5E-9 at 1. Equal pairs give the left pair
// itself.
TEST(TValueArithmetic, EdgeCasesInBothComplexModes) {
    const BinaryCase cases[] = {
        {"(1,2)+3", ValueAdd, C(1, 2), R(3), U(0), C(4, 2)},
        {"3+(1,2)", ValueAdd, R(3), C(1, 2), U(0), C(4, 2)},
        {"(1,2)+(3,4)", ValueAdd, C(1, 2), C(3, 4), C(4, 6), C(4, 6)},
        {"leading sign of a real", ValueSub, SZERO, R(5), R(-5), R(-5)},
        {"leading sign of a point", ValueSub, SZERO, C(1, 2), C(-1, -2), C(-1, -2)},
        {"undefined left operand", ValueAdd, U(1), R(1), U(1), U(1)},
        {"undefined right operand keeps the left kind", ValueAdd, C(1, 2), U(2), U(2), U(2)},
        {"7-2", ValueSub, R(7), R(2), R(5), R(5)},
        {"sum reaching the top", ValueAdd, R(Top / 2), R(Top / 2), U(1), U(1)},
        {"sum just below the top", ValueAdd, R(Top / 4), R(Top / 4), R(Top / 2), R(Top / 2)},
        {"pair sum overflowing in y", ValueAdd, C(0, Top / 2), C(0, Top / 2), U(2), U(2)},
        {"(1,2)·(3,4)", ValueMul, C(1, 2), C(3, 4), R(11), C(-5, 10)},
        {"3·(1,2)", ValueMul, R(3), C(1, 2), C(3, 6), C(3, 6)},
        {"(1,2)·3", ValueMul, C(1, 2), R(3), U(0), C(3, 6)},
        {"2·3", ValueMul, R(2), R(3), R(6), R(6)},
        {"undefined pair product", ValueMul, C(1, 2), U(2), U(2), U(2)},
        {"1E-2000·1E-2000", ValueMul, R(1E-2000L), R(1E-2000L), R(0), R(0)},
        {"1E2000·1E2000", ValueMul, R(1E2000L), R(1E2000L), U(1), U(1)},
        {"1E4000·1E4000 (beyond the 80-bit range)", ValueMul, R(1E4000L), R(1E4000L), U(1), U(1)},
        {"2×(1,2)", ValueTimes, R(2), C(1, 2), C(2, 4), C(2, 4)},
        {"(1,2)×(3,4)", ValueTimes, C(1, 2), C(3, 4), U(0), C(-5, 10)},
        {"(1,2)×3", ValueTimes, C(1, 2), R(3), U(0), U(0)},
        {"undefined scale", ValueTimes, U(1), C(1, 2), U(2), U(2)},
        {"(1,2)/2", ValueDiv, C(1, 2), R(2), C(0.5L, 1), C(0.5L, 1)},
        {"1/0", ValueDiv, R(1), R(0), U(1), U(1)},
        {"1/1E-18", ValueDiv, R(1), R(1E-18L), U(1), U(1)},
        {"1/1E-16", ValueDiv, R(1), R(1E-16L), R(1E16L), R(1E16L), 1E-18L},
        {"(1,2)/0", ValueDiv, C(1, 2), R(0), U(2), U(2)},
        {"(1,2)/(3,4)", ValueDiv, C(1, 2), C(3, 4), U(0), C(0.44L, 0.08L), 1E-18L},
        {"1/(0,1)", ValueDiv, R(1), C(0, 1), U(0), C(0, -1)},
        {"(1,2)/(0,0)", ValueDiv, C(1, 2), C(0, 0), U(0), U(2)},
        {"undefined/2", ValueDiv, U(1), R(2), U(1), U(1)},
        {"1E-2000/1E2000", ValueDiv, R(1E-2000L), R(1E2000L), R(0), R(0)},
        {"3<3", ValueLess, R(3), R(3), U(1), U(1)},
        {"2<3", ValueLess, R(2), R(3), R(1), R(1)},
        {"3>2", ValueGreater, R(3), R(2), R(1), R(1)},
        {"3<=3-1E-18", ValueLessEqual, R(3), R(3 - 1E-18L), R(1), R(1)},
        {"3<=2.9", ValueLessEqual, R(3), R(2.9L), U(1), U(1)},
        {"3>=3+1E-18", ValueGreaterEqual, R(3), R(3 + 1E-18L), R(1), R(1)},
        {"near-real complex order", ValueLess, C(3, 1E-18L), R(4), U(1), R(1)},
        {"point order", ValueLess, C(3, 1), R(4), U(1), U(1)},
        {"undefined order", ValueLess, U(1), R(4), U(1), U(1)},
        {"0.1+0.2=0.3", ValueEqual, AddValues(R(0.1L), R(0.2L)), R(0.3L), R(1), R(1)},
        {"1=1.1", ValueEqual, R(1), R(1.1L), U(1), U(1)},
        {"1=1+5E-10", ValueEqual, R(1), R(1 + 5E-10L), R(1), R(1)},
        {"1=1+5E-9", ValueEqual, R(1), R(1 + 5E-9L), U(1), U(1)},
        {"1<>1+5E-9", ValueNotEqual, R(1), R(1 + 5E-9L), R(1), R(1)},
        {"(1,2)=(1,2)", ValueEqual, C(1, 2), C(1, 2), C(1, 2), C(1, 2)},
        {"(1,2)=(1,3)", ValueEqual, C(1, 2), C(1, 3), U(2), U(2)},
        {"(1,2)=1", ValueEqual, C(1, 2), R(1), U(0), U(0)},
        {"undefined=undefined", ValueEqual, U(1), U(1), U(1), U(1)},
        {"(1,2)<>(1,3)", ValueNotEqual, C(1, 2), C(1, 3), C(1, 2), C(1, 2)},
        {"2<>2", ValueNotEqual, R(2), R(2), U(1), U(1)},
        {"2<>(2,0)", ValueNotEqual, R(2), C(2, 0), U(0), U(0)},
    };
    ModeGuard guard;
    for (const auto& c : cases) {
        // Every case is checked in both modes against its own expected result.
        for (bool mode : {false, true}) {
            ComplexMode = mode;
            TValue r;
            c.op(c.a, c.b, r);
            EXPECT_TRUE(SameValue(r, mode ? c.on : c.off, c.tol))
                << c.what << (mode ? " [ComplexMode on]" : " [ComplexMode off]");
        }
    }
}

// The bound is 1E-17: a divisor of exactly ±1E-17 still divides, the next value toward 0 counts as
// zero, and NaN does not count as zero. Division and reciprocal both use this rule.
TEST(TValueArithmetic, DivisorsBelowTheNoiseBoundCountAsZero) {
    const Extended bound = 1E-17L;
    const Extended below = std::nextafter(bound, Extended(0));
    EXPECT_FALSE(DivisorCountsAsZero(bound));
    EXPECT_FALSE(DivisorCountsAsZero(-bound));
    EXPECT_TRUE(DivisorCountsAsZero(below));
    EXPECT_TRUE(DivisorCountsAsZero(-below));
    EXPECT_TRUE(DivisorCountsAsZero(0));
    EXPECT_FALSE(DivisorCountsAsZero(std::numeric_limits<Extended>::quiet_NaN()));
    TValue r;
    ValueDiv(R(1), R(below), r);
    EXPECT_FALSE(r.effective);
    ValueRecip(R(-below), r);
    EXPECT_FALSE(r.effective);
    ValueDiv(R(1), R(bound), r);
    EXPECT_TRUE(r.effective);
    ValueRecip(R(bound), r);
    EXPECT_TRUE(r.effective);
}

TEST(TValueArithmetic, ResultMayOverwriteAnOperand) {
    TValue a = C(1, 2);
    // The operands are taken by value, so writing the result into `a` cannot disturb them; 1·1 +
    // 2·2 = 5 is the dot product.
    ValueMul(a, a, a);
    EXPECT_TRUE(SameValue(a, R(5)));
}

// NaN and infinities are undefined both when built and after CheckRange, in either part.
TEST(TValueArithmetic, NoNonFiniteNumberBecomesDefined) {
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const Extended inf = std::numeric_limits<Extended>::infinity();
    EXPECT_FALSE(RealValue(nan).effective);
    EXPECT_FALSE(RealValue(-inf).effective);
    EXPECT_FALSE(ComplexValue(1, inf).effective);
    TValue r;
    CheckRange(TValue{1, nan, 0, true}, r);
    EXPECT_FALSE(r.effective);
    CheckRange(TValue{2, 1, nan, true}, r);
    EXPECT_FALSE(r.effective);
}

TEST(TValueTruth, AndOrNot) {
    struct Case {
        const char* what;
        TValue a, b;
        TValue andR;
        int andWhich;
        TValue orR;
        int orWhich;
    };
    // In these cases And returns the larger value and Or returns the same one; `which` is 1 for a
    // and 2 for b, and a is chosen on a tie. An undefined operand makes And undefined (-1), while
    // Or picks the defined one.
    const Case cases[] = {
        {"2 and 5", R(2), R(5), R(5), 2, R(5), 2},
        {"5 and 2", R(5), R(2), R(5), 1, R(5), 1},
        {"equal values pick a", R(3), R(3), R(3), 1, R(3), 1},
        {"undefined and 5", U(1), R(5), U(1), -1, R(5), 2},
        {"5 and undefined", R(5), U(1), U(1), -1, R(5), 1},
        {"both undefined", U(2), U(1), U(2), -1, U(2), -1},
    };
    for (const auto& c : cases) {
        TValue r;
        int which = 0;
        ValueAnd(c.a, c.b, which, r);
        EXPECT_TRUE(SameValue(r, c.andR)) << c.what;
        EXPECT_EQ(which, c.andWhich) << c.what;
        ValueOr(c.a, c.b, which, r);
        EXPECT_TRUE(SameValue(r, c.orR)) << c.what;
        EXPECT_EQ(which, c.orWhich) << c.what;
    }
    TValue r;
    // Not of an undefined value gives 1 of its kind, and Not of a defined real is undefined.
    ValueNot(U(1), r);
    EXPECT_TRUE(SameValue(r, R(1)));
    ValueNot(U(0), r);
    EXPECT_TRUE(SameValue(r, R(1)));
    ValueNot(R(7), r);
    EXPECT_TRUE(SameValue(r, U(1)));
    ValueNot(U(2), r);
    EXPECT_TRUE(SameValue(r, C(1, 0)));
}

// PairValue joins two reals into a pair, and an undefined part makes the pair undefined. In
// ComplexMode a real also yields X as itself and Y as 0.
TEST(TValueConversions, PairsAndComponents) {
    ModeGuard guard;
    TValue r;
    for (bool mode : {false, true}) {
        ComplexMode = mode;
        PairValue(R(1), R(2), r);
        EXPECT_TRUE(SameValue(r, C(1, 2)));
        PairValue(R(1), U(1), r);
        EXPECT_TRUE(SameValue(r, U(2)));
        // A complex number with no imaginary part counts as a real only in ComplexMode.
        PairValue(R(1), C(2, 0), r);
        EXPECT_TRUE(SameValue(r, mode ? C(1, 2) : U(2))) << mode;
        ValueX(C(3, 4), r);
        EXPECT_TRUE(SameValue(r, R(3)));
        ValueY(C(3, 4), r);
        EXPECT_TRUE(SameValue(r, R(4)));
        ValueX(R(3), r);
        EXPECT_TRUE(SameValue(r, mode ? R(3) : U(1)));
        ValueY(R(3), r);
        EXPECT_TRUE(SameValue(r, mode ? R(0) : U(1)));
    }
    EXPECT_TRUE(SameValue(AsComplex(R(3)), C(3, 0)));
    EXPECT_TRUE(SameValue(AsComplex(U(1)), U(2)));
    EXPECT_TRUE(SameValue(MulValueByReal(C(1, 2), 3), C(3, 6)));
    EXPECT_TRUE(SameValue(DivValueByReal(C(1, 2), 4), C(0.25L, 0.5L)));
}

TEST(TValueCleaning, SnapAndRange) {
    struct Case {
        TValue in, clean, ranged;
    };
    // CleanValue snaps parts within 1E-18 of an integer, including 0. CheckRange keeps those parts
    // as they are, turns magnitudes of 1E-2415 or less into 0, and makes 1E2415 undefined.
    const Case cases[] = {
        {R(2 + 1E-18L), R(2), R(2 + 1E-18L)},
        {R(-2 - 1E-18L), R(-2), R(-2 - 1E-18L)},
        {R(2.5L), R(2.5L), R(2.5L)},
        {R(1E-18L), R(0), R(1E-18L)},
        {C(1E-18L, 3 + 1E-18L), C(0, 3), C(1E-18L, 3 + 1E-18L)},
        {R(1E-2415L), R(0), R(0)},
        {R(1E-2416L), R(0), R(0)},
        {C(1E-2416L, 1), C(0, 1), C(0, 1)},
        {R(1E2415L), R(1E2415L), U(1)},
        {C(1, -1E2415L), C(1, -1E2415L), U(2)},
        {U(1), U(1), U(1)},
    };
    for (const auto& c : cases) {
        TValue r;
        CleanValue(c.in, r);
        EXPECT_TRUE(SameValue(r, c.clean)) << Show(c.in);
        CheckRange(c.in, r);
        EXPECT_TRUE(SameValue(r, c.ranged)) << Show(c.in);
    }
    // Numbers at or beyond 1E17 in every part keep their digits.
    TValue r;
    // Snapping 1E17 + 0.5 to a whole number would lose the 0.5.
    CleanValue(R(1E17L + 0.5L), r);
    EXPECT_EQ(r.value, 1E17L + 0.5L);
    EXPECT_EQ(SnapFraction(-7.25L), -7.25L);
}

TEST(TValueArguments, ChecksAndKinds) {
    ModeGuard guard;
    TValue r;
    ComplexMode = false;
    // A real passes in both modes. A pair fails with ComplexMode off, and `r` is then set to an
    // undefined value of the argument's kind.
    EXPECT_TRUE(CheckUnaryArg(R(1), r));
    EXPECT_FALSE(CheckUnaryArg(C(1, 2), r));
    EXPECT_TRUE(SameValue(r, U(1)));
    ComplexMode = true;
    EXPECT_TRUE(CheckUnaryArg(C(1, 2), r));
    EXPECT_TRUE(SameValue(r, U(2)));
    EXPECT_FALSE(CheckUnaryArg(U(1), r));

    // NotRealArgs turns a pair with an imaginary part of 1E-18 into the real 2.
    TValue a = C(2, 1E-18L), b = R(1);
    EXPECT_FALSE(NotRealArgs(a, b));
    EXPECT_TRUE(SameValue(a, R(2)));
    TValue p = C(2, 1);
    EXPECT_TRUE(NotRealArg(p));

    // Written as (point, number, number): reversed in the array.
    const TValue args[] = {R(5), R(4), C(1, 2)};
    // Kind lists follow the written order, while `args` is reversed, so {2,1,1} matches. A list of
    // a different length never matches.
    const int pr[] = {2, 1, 1};
    const int rp[] = {1, 1, 2};
    const int shortList[] = {2, 1};
    EXPECT_TRUE(ArgKindsMatch(args, pr));
    EXPECT_FALSE(ArgKindsMatch(args, rp));
    EXPECT_FALSE(ArgKindsMatch(args, shortList));
}

// Lets tests list arguments in formula order and stores them reversed, the way the array holds
// them.
std::vector<TValue> Written(std::initializer_list<TValue> formulaOrder) {
    return std::vector<TValue>(std::rbegin(formulaOrder), std::rend(formulaOrder));
}

TEST(TValueArguments, FlatteningKeepsTheReversedOrder) {
    TarrayValue pts;
    const auto four = Written({R(1), R(2), R(3), R(4)});
    // Four reals pair into two points in array order, so (3,4) comes first. Three reals cannot
    // pair up, and the output is then emptied.
    ASSERT_TRUE(ArgsToPoints(four, pts));
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_TRUE(SameValue(pts[0], C(3, 4)));
    EXPECT_TRUE(SameValue(pts[1], C(1, 2)));

    EXPECT_FALSE(ArgsToPoints(Written({R(1), R(2), R(3)}), pts));
    EXPECT_TRUE(pts.empty());

    // A point and two numbers: the numbers form the second point.
    ASSERT_TRUE(ArgsToPoints(Written({C(1, 2), R(3), U(1)}), pts));
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_TRUE(SameValue(pts[0], U(2)));
    EXPECT_TRUE(SameValue(pts[1], C(1, 2)));

    TarrayValue reals;
    // Each point splits into two reals, so (1,2), an undefined point and 7 give R(7), U(1), U(1),
    // R(2), R(1).
    ASSERT_TRUE(ArgsToReals(Written({C(1, 2), U(2), R(7)}), reals));
    const TValue want[] = {R(7), U(1), U(1), R(2), R(1)};
    ASSERT_EQ(reals.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(SameValue(reals[i], want[i])) << i;

    // Ten points fit; eleven are refused.
    std::vector<TValue> many(10, C(1, 2));
    EXPECT_TRUE(ArgsToPoints(many, pts));
    EXPECT_EQ(pts.size(), 10u);
    many.push_back(R(1));
    EXPECT_FALSE(ArgsToReals(many, reals));
    EXPECT_TRUE(reals.empty());
    EXPECT_THROW(reals[0], std::out_of_range);
}

} // namespace
