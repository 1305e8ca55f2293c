/*
 * Checks the evaluator on postfix strings built directly and, in a derived fixture, on the same
 * document compiled from typed text. The fixture sets parameters, three explicit functions, two
 * user functions, two points, and a cached position for point 1 in the main scale. Eval evaluates
 * a postfix string at a given x and y, where cached selects the cached point values and depth is
 * the starting recursion depth. The tests cover values, function tokens, binders restoring their
 * variables, Gauss integration, the abort key and depth limit, fixed stack and frame sizes,
 * dragged points, and cof and solv bodies handed to hooks.
 */
#include "coords/scale.h"
#include "core/data_table.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/tvalue_arith.h"
#include "engine/evaluator.h"
#include "engine/evaluator_hooks.h"
#include "engine/gauss_tables.h"
#include "tests/engine/compile_support.h"
#include "tests/engine/engine_setup.h"
#include "tests/engine/exec_builder.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <tuple>

namespace {

// A small document: a = 2, b = 3, c = 1, y = 10; y1 = x·x, y2 = y1 + 1, y3 = y (the current y);
// f(x, y) = x + 2y, g(x, y, z, w) = x·y + z·w; P = (1, 2) with radius 4, Q = P + (1, 1).
class EvaluatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        ComplexMode = false;
        Iinterval.SliceNo = 10;
        Parameters[1].value = 2;
        Parameters[2].value = 3;
        Parameters[3].value = 1;
        Parameters[ParamY].value = 10;
        Parameters[ParamX].value = 0;
        YfxFunctions[1].equation = Postfix("x x ·");
        YfxFunctions[2].equation = Postfix("y1 1 +");
        YfxFunctions[3].equation = Postfix("y");
        UserFunctions[1] = Postfix("x 2 y · +");
        UserFunctions[2] = Postfix("x y · z w · +");
        SetPoint(1, "1", "2", "4");
        SetPoint(2, "1 1 P2 1 +", "1 2 P2 1 +", "");
        PntFunctions[2].pV = Postfix("P 1 1 CPS +");
        // MainScale is created once and kept. Its point values are reset on every setup, so only
        // point 1 has the cached position (5,6) with radius 7.
        if (!MainScale) MainScale = new ScaleT;
        MainScale->Pntvalue = TPntValue{};
        MainScale->Pntvalue[1].kind = pkPoint;
        MainScale->Pntvalue[1].pxv = 5;
        MainScale->Pntvalue[1].Pyv = 6;
        MainScale->Pntvalue[1].Prv = 7;
    }
    void TearDown() override {
        ClearAllObjects();
        ResetParameters();
        EvalHooks() = EvaluatorHooks{};
        DragPointNo = -1;
        EvalAborted = false;
    }

    // Sets point i's coordinate formulas and its whole-point formula as px py CPS. An empty radius
    // text leaves Pr empty.
    static void SetPoint(int i, const char* px, const char* py, const char* pr) {
        TPointFunction& p = PntFunctions[i];
        p.kind = pkPoint;
        p.px = Postfix(px);
        p.Py = Postfix(py);
        p.Pr = *pr ? Postfix(pr) : TTarvikfunction{};
        p.pV = Postfix(QString("%1 %2 CPS").arg(px, py));
    }

    static TValue Eval(const QString& postfix, Extended x = 0, Extended y = 0, bool cached = false,
                       int depth = 0) {
        TValue r;
        // The evaluator's return value is ignored, and the tests look only at the result.
        std::ignore = EvaluateFunction(Postfix(postfix), RealValue(x), RealValue(y), RealValue(0), RealValue(0),
                         cached, depth, r);
        return r;
    }
};

// The shortest text that reads back as exactly this number, so rounding noise shows.
std::string Exact(Extended v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string Show(const TValue& v) {
    if (!v.effective) return "undefined";
    if (v.dimension == 2) return '(' + Exact(v.value) + ',' + Exact(v.Ivalue) + ')';
    return Exact(v.value);
}

struct Case {
    const char* postfix;
    Extended x;
    Extended y;
    bool cached;
    const char* expected;
};

TEST_F(EvaluatorTest, ValueTableOfTheFixture) {
    // With a=2, b=3, c=1: a·4+b = 11. f(3,4) = 3+2·4 = 11. f(P) spreads (1,2) into x and y, giving
    // 1+2·2 = 5. g(P,Q) = 1·2+2·3 = 8, and g(1,2,3,4) = 2+12 = 14. Part 3 of point 1 is its radius
    // formula 4, or the cached 7. Part 4 gives the whole point uncached but undefined cached. A
    // false comparison is undefined rather than 0.
    const Case cases[] = {
        {"a x · b +", 4, 0, false, "11"},
        {"SZERO x -", 4, 0, false, "-4"},
        {"x _", 4, 0, false, "-4"},
        {"y1", 3, 0, false, "9"},
        {"y2", 3, 0, false, "10"},
        // y3 sees the current y, not the caller's.
        {"y3", 3, 99, false, "10"},
        {"0 3 4 0 0 f", 0, 0, false, "11"},
        // A point argument is spread into its coordinates: f(P), g(P, Q).
        {"0 P 0 0 0 f", 0, 0, false, "5"},
        {"0 P Q 0 0 g", 0, 0, false, "8"},
        {"0 1 2 3 4 g", 0, 0, false, "14"},
        // A mode that is neither a value, a derivative nor an integral gives the last argument.
        {"7 1 2 3 4 g", 0, 0, false, "4"},
        {"X", 3, 4, false, "(3,4)"},
        {"P", 0, 0, false, "(1,2)"},
        {"Q", 0, 0, false, "(2,3)"},
        {"1 1 P2", 0, 0, false, "1"},
        {"1 3 P2", 0, 0, false, "4"},
        {"1 3 P2", 0, 0, true, "7"},
        {"1 0 P2", 0, 0, true, "(5,6)"},
        {"1 4 P2", 0, 0, false, "(1,2)"},
        {"1 4 P2", 0, 0, true, "undefined"},
        {"2 1 P2", 0, 0, false, "2"},
        {"3 1 P2", 0, 0, false, "undefined"}, // an empty slot
        {"True", 0, 0, false, "1"},
        {"False", 0, 0, false, "undefined"},
        {"2 x <", 3, 0, false, "1"},
        {"2 x > 1 and", 3, 0, false, "undefined"},
        {"1 stepsize", 0, 0, false, "0.1"},
        // The result is cleaned of rounding noise (2.03E-20 here).
        {"1 0.9 - 0.1 -", 0, 0, false, "0"},
        // Sums and products: the loop value is bound inside, the empty sum and product.
        {"1 10 14 Sum k Send", 0, 0, false, "55"},
        {"1 10 14 Sum k k · Send", 0, 0, false, "385"},
        {"1 5 14 Product k Send", 0, 0, false, "120"},
        {"11 10 14 Sum k Send", 0, 0, false, "0"},
        {"11 10 14 Product k Send", 0, 0, false, "1"},
        {"1 3 14 Sum 1 2 14 Product k Send k · Send", 0, 0, false, "12"},
        {"1 3 -1 Sum x Send", 5, 0, false, "6"},
        {"1 3 0 Sum y Send", 0, 7, false, "6"},
        {"1 3 -1 Sum x Send x +", 5, 0, false, "11"},
        {"1 3 -1 Sum y1 Send", 5, 0, false, "14"},
        {"1 False 14 Sum k Send", 0, 0, false, "undefined"},
        {"False 3 14 Product k Send", 0, 0, false, "undefined"},
        // Counters where adding 1 changes nothing.
        {"1e30 1.00000000001e30 14 Sum k Send", 0, 0, false, "undefined"},
        // The bound variable's slot must be x, y or a parameter.
        {"1 3 15 Sum 1 Send", 0, 0, false, "undefined"},
        // Intgr over x and y: the caller's x or y comes back afterwards.
        {"0 2 -1 Intgr x Send x +", 5, 0, false, "7"},
        {"0 1 0 Intgr y Send y +", 0, 3, false, "3.5"},
        {"2 0 -1 Intgr 1 Send", 0, 0, false, "-2"},
        // Undefined nodes are left out: only the right half counts.
        {"-1 1 -1 Intgr x 0 >= Send", 0, 0, false, "1"},
        {"False 1 -1 Intgr x Send", 0, 0, false, "undefined"},
    };
    // Binder rows: summing x over 1..3 gives 6, and adding the caller's x=5 afterwards gives 11.
    // y1 summed over 1..3 is 1+4+9 = 14. The integral of x over 0..2 plus x=5 is 7. The integral
    // of y over 0..1 plus y=3 is 3.5. Reversed bounds give -2, and counting only x>=0 over -1..1
    // gives 1.
    for (const Case& c : cases)
        EXPECT_EQ(Show(Eval(c.postfix, c.x, c.y, c.cached)), c.expected) << c.postfix;
}

TEST_F(EvaluatorTest, FunctionTokensReachTheValueLibrary) {
    // A 5 by 3 table with cell (1,2) = 4 and cell (2,2) = 6, so column 2 sums to 10 with average
    // 5. At the end the table goes back to 200 by 10 for the other tests.
    SetTableSize(5, 3);
    SetCell(1, 2, RealValue(4), QString());
    SetCell(2, 2, RealValue(6), QString());
    const Case cases[] = {
        {"x 2 ^", 3, 0, false, "9"},
        {"2 x %", 3, 0, false, "9"}, // the reversed power: x^2
        {"2 2 ^ _", 0, 0, false, "-4"},
        {"0 sin 0 cos +", 0, 0, false, "1"},
        {"Pi 2 / sin", 0, 0, false, "1"},
        {"e ln", 0, 0, false, "1"},
        {"1 4 9 3 max", 0, 0, false, "9"},
        {"1 4 9 3 min", 0, 0, false, "1"},
        {"7 3 mod", 0, 0, false, "1"},
        {"5 2 nCr", 0, 0, false, "10"},
        {"4 !", 0, 0, false, "24"},
        {"2 8 logb", 0, 0, false, "3"},
        {"1 2 Cells", 0, 0, false, "4"},
        {"2 SumC", 0, 0, false, "10"},
        {"2 AverageC", 0, 0, false, "5"},
        {"1 1 1 3 rgb", 0, 0, false, "16777215"},
        // polygon(t, points): t comes first in the formula.
        {"0.5 0 0 CPS 2 0 CPS 2 2 CPS 4 polygon", 0, 0, false, "(1,0)"},
        {"P .x P .y +", 0, 0, false, "3"},
        // Tokens without a meaning.
        {"X .r", 1, 2, false, "undefined"},
        {"1 2 ZZZZZ", 0, 0, false, "undefined"},
        {"1 2 2 caseF", 0, 0, false, "undefined"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(Eval(c.postfix, c.x, c.y, c.cached)), c.expected) << c.postfix;
    SetTableSize(200, 10);
    ResizeDataTable();
}

TEST_F(EvaluatorTest, BindersRestoreTheirVariablesAndTheCurrentY) {
    // k's slot 14 and x get known values, so the check can see they are restored after a refused
    // loop, a normal one and one that overflows.
    Parameters[14].value = 42;
    Parameters[ParamX].value = -3;
    EXPECT_FALSE(Eval("1 False 14 Sum k Send").effective);
    EXPECT_EQ(Parameters[14].value, 42);
    EXPECT_EQ(Eval("1 3 -1 Sum x Send", 5).value, 6);
    EXPECT_EQ(Parameters[ParamX].value, -3);
    // After an integral over y the current y is the one from before, not a Gauss node.
    EXPECT_NEAR(double(Eval("0 1 0 Intgr y Send").value), 0.5, 1e-15);
    EXPECT_EQ(Parameters[ParamY].value, 10);
    // A loop cut short by a stack overflow still restores.
    QString deep = "1 3 14 Sum";
    for (int i = 0; i < 100; ++i) deep += " 1";
    EXPECT_FALSE(Eval(deep + " Send").effective);
    EXPECT_EQ(Parameters[14].value, 42);
}

TEST_F(EvaluatorTest, IntegralIsExactForPolynomialsAndFollowsSliceNo) {
    // The five-point Gauss rule is exact up to degree 9, so x^2 and x^9 come out right to the last
    // digits. With SliceNo 1, a single slice, x^4 is still exact. Zero or negative slice counts
    // give undefined.
    const TValue third = Eval("0 1 -1 Intgr x x · Send");
    ASSERT_TRUE(third.effective);
    EXPECT_NEAR(double(third.value), 1.0 / 3, 1e-16);
    EXPECT_NEAR(double(Eval("0 1 -1 Intgr x x · x · x · x · x · x · x · x · Send").value), 0.1,
                1e-16);
    Iinterval.SliceNo = 1;
    EXPECT_NEAR(double(Eval("0 1 -1 Intgr x x · x · x · Send").value), 0.2, 1e-16);
    Iinterval.SliceNo = 0;
    EXPECT_FALSE(Eval("0 1 -1 Intgr x Send").effective);
    Iinterval.SliceNo = -5;
    EXPECT_FALSE(Eval("0 1 -1 Intgr x Send").effective);
}

TEST_F(EvaluatorTest, GaussTablesHoldTheFivePointRule) {
    // The nodes and weights of the five-point Gauss–Legendre rule on [-1,1]. The nodes are
    // symmetric around 0, which is the middle node, and the weights add up to the interval length
    // 2.
    EXPECT_NEAR(double(GaussNodes[1]), -0.90617984593866399280, 1e-18);
    EXPECT_NEAR(double(GaussNodes[2]), -0.53846931010568309104, 1e-18);
    EXPECT_EQ(GaussNodes[3], 0);
    EXPECT_EQ(GaussNodes[4], -GaussNodes[2]);
    EXPECT_NEAR(double(GaussWeights[1]), 0.23692688505618908751, 1e-18);
    EXPECT_NEAR(double(GaussWeights[2]), 0.47862867049936646804, 1e-18);
    EXPECT_EQ(GaussWeights[3], 128.0L / 225);
    Extended sum = 0;
    for (int i = 1; i <= 5; ++i) sum += GaussWeights[i];
    EXPECT_NEAR(double(sum), 2.0, 1e-18);
}

TEST_F(EvaluatorTest, SumStopsWhileTheAbortKeyIsHeld) {
    // With the abort key held, a long Sum stops and gives undefined, and k reads 1 afterwards.
    EvalHooks().AbortKeyDown = [] { return true; };
    EXPECT_FALSE(Eval("1 100000 14 Sum k Send").effective);
    EXPECT_EQ(Parameters[14].value, 1);
    // Short loops end before the keys are looked at.
    EXPECT_EQ(Eval("1 10 14 Sum k Send").value, 55);
}

TEST_F(EvaluatorTest, PointNumbersOutsideThePointsAreUndefined) {
    // Point numbers that are huge, zero, past the points, negative or far too large all give
    // undefined. a = 1.2 names point 1, whose x is 1. GetPointValue still marks an undefined
    // result as two-dimensional.
    for (Extended a : {Extended(1E30), Extended(0), Extended(23), Extended(-1), Extended(2.5E9)}) {
        Parameters[1].value = a;
        EXPECT_FALSE(Eval("a 1 P2").effective) << double(a);
    }
    Parameters[1].value = 1.2L;
    EXPECT_EQ(Eval("a 1 P2").value, 1);
    EXPECT_FALSE(Eval("1 False P2").effective);
    TValue r;
    std::ignore = GetPointValue(0, 0, RealValue(0), RealValue(0), RealValue(0), RealValue(0), false, 0, r);
    EXPECT_FALSE(r.effective);
    EXPECT_EQ(r.dimension, 2);
}

TEST_F(EvaluatorTest, DraggedPointTakesTheCandidatePositionAndDependantsFollow) {
    // While point 1 is dragged, its x and y come from the evaluation's x and y (7,8) and its
    // radius still comes from its formula. Q follows as (7,8)+(1,1).
    DragPointNo = 1;
    EXPECT_EQ(Show(Eval("1 0 P2", 7, 8)), "(7,8)");
    EXPECT_EQ(Show(Eval("1 1 P2", 7, 8)), "7");
    EXPECT_EQ(Show(Eval("1 3 P2", 7, 8)), "4");
    // Q is defined from P, so it is computed from the candidate position.
    EXPECT_EQ(Show(Eval("Q", 7, 8)), "(8,9)");
    EXPECT_EQ(Show(Eval("2 2 P2", 7, 8)), "9");
    DragPointNo = -1;
    EXPECT_EQ(Show(Eval("Q", 7, 8)), "(2,3)");
}

TEST_F(EvaluatorTest, DepthLimitAbortsTheChainUntilAShallowEvaluation) {
    // y4 refers to itself, so evaluation reaches the depth limit and sets EvalAborted.
    YfxFunctions[4].equation = Postfix("y4 1 +");
    EXPECT_FALSE(Eval("y4").effective);
    EXPECT_TRUE(EvalAborted);
    // Deeper entries give undefined at once while the flag is set.
    EXPECT_FALSE(Eval("1", 0, 0, false, 5).effective);
    EXPECT_TRUE(EvalAborted);
    // An entry at depth 4 evaluates normally and clears the flag.
    EXPECT_EQ(Eval("1", 0, 0, false, 4).value, 1);
    EXPECT_FALSE(EvalAborted);
    // A chain within the limit evaluates.
    for (int i = 5; i <= 20; ++i) YfxFunctions[i].equation = Postfix(QString("y%1 1 +").arg(i + 1));
    YfxFunctions[20].equation = Postfix("x");
    EXPECT_EQ(Eval("y5", 2).value, 17);
}

TEST_F(EvaluatorTest, FixedLimitsGiveUndefinedInsteadOfOverrunning) {
    QString ones;
    // OperandStackSize ones combined by one fewer plus sign fill the stack exactly and sum to
    // OperandStackSize. One more operand at the peak gives undefined.
    for (int i = 0; i < OperandStackSize; ++i) ones += " 1";
    QString sum = ones;
    for (int i = 1; i < OperandStackSize; ++i) sum += " +";
    EXPECT_EQ(Eval(sum).value, OperandStackSize);
    EXPECT_FALSE(Eval(ones + " 1" + sum.mid(ones.size()) + " +").effective);

    QString open, close;
    // BinderFrameLimit nested Sums fit. One more gives undefined, and k is still 1 afterwards.
    for (int i = 0; i < BinderFrameLimit; ++i) open += " 1 1 14 Sum";
    for (int i = 0; i < BinderFrameLimit; ++i) close += " Send";
    EXPECT_EQ(Eval(open + " k" + close).value, 1);
    EXPECT_FALSE(Eval(open + " 1 1 14 Sum k Send" + close).effective);
    EXPECT_EQ(Parameters[14].value, 1);

    // The last operand of len counts the values before it. Swapping the two pairs gives the same
    // result, while a count larger than the stack or a negative count gives undefined.
    EXPECT_EQ(Show(Eval("1 2 3 4 4 len")), Show(Eval("3 4 1 2 4 len")));
    EXPECT_FALSE(Eval("1 2 3 100 len").effective);
    EXPECT_FALSE(Eval("1 -1 len").effective);
    // Popping an empty stack gives undefined operands.
    EXPECT_FALSE(Eval("+").effective);
}

TEST_F(EvaluatorTest, CellFormulasReadTheCurrentCell) {
    // j and l read the current cell's column and row values, which are undefined until they are
    // set.
    EXPECT_FALSE(Eval("j l +").effective);
    CellColValue = RealValue(2);
    CellRowValue = RealValue(30);
    EXPECT_EQ(Eval("j l +").value, 32);
}

TEST_F(EvaluatorTest, EmptyFormulaIsUndefined) {
    TValue r = RealValue(1);
    std::ignore = EvaluateAtX(TTarvikfunction{}, RealValue(0), false, 0, r);
    EXPECT_FALSE(r.effective);
}

TEST_F(EvaluatorTest, CofAndSolvHandTheirBodyToTheNumericalMethods) {
    static int bodyLength;
    // The fake numerical methods record the length of the body they receive and return a value
    // built from their arguments. This shows where the evaluator ends each body: at its matching
    // Send, even past a nested Sum's Send.
    EvalHooks().Coefficient = [](int N, const TFormulaView& body, TValue& R) {
        bodyLength = static_cast<int>(body.Exec.size());
        R = RealValue(N);
    };
    EvalHooks().SolveRoot = [](const TFormulaView& body, int N, const TValue& Y, const TValue&,
                               const TValue&, TValue& R) {
        bodyLength = static_cast<int>(body.Exec.size());
        R = RealValue(N * 100 + Y.value);
    };
    bodyLength = -1;
    // The body x x · is 3 tokens long. The fake returns N = 2, and adding 1 gives 3.
    EXPECT_EQ(Eval("2 cof x x · Send 1 +").value, 3);
    EXPECT_EQ(bodyLength, 3);
    EXPECT_EQ(Eval("2 cof 1 2 14 Sum k Send Send").value, 2);
    EXPECT_EQ(bodyLength, 6);
    // Orders 10 and -1 give undefined.
    EXPECT_FALSE(Eval("10 cof x Send").effective);
    EXPECT_FALSE(Eval("-1 cof x Send").effective);
    // The fake gives 3·100 plus the current y of 5, which is 305.
    EXPECT_EQ(Eval("3 solv x 2 - Send", 0, 5).value, 305);
    EXPECT_FALSE(Eval("1e30 solv x Send").effective);
    // Without hooks cof is undefined, but evaluation continues after its Send and leaves the
    // trailing 1 as the result.
    EvalHooks() = EvaluatorHooks{};
    EXPECT_FALSE(Eval("2 cof x Send").effective);
    EXPECT_EQ(Show(Eval("2 cof x Send 1")), "1");
}

TEST_F(EvaluatorTest, FindMatchingSendCountsNestedBinders) {
    const TTarvikfunction F = Postfix("1 2 14 Sum k Send Send x");
    // The view starts at the Sum, which opens a level that the Send at 2 closes, so the Send for
    // the enclosing binder is at 3. With no Send the result is -1.
    EXPECT_EQ(FindMatchingSend(tk::Send, std::u16string_view(F.ExecType).substr(3)), 3);
    EXPECT_EQ(FindMatchingSend(tk::Send, u"x"), -1);
}

} // namespace

namespace {

// The same fixture read from typed formulas through the compiler.
class TypedEvaluatorTest : public EvaluatorTest {
protected:
    // Swaps the postfix formulas for compiled ones: kind -1 for explicit functions, -3 for user
    // functions and -2 for point formulas.
    void SetUp() override {
        EvaluatorTest::SetUp();
        YfxFunctions[1].equation = Compiled("x*x", -1);
        YfxFunctions[2].equation = Compiled("y1+1", -1);
        YfxFunctions[3].equation = Compiled("y", -1);
        UserFunctions[1] = Compiled("x+2y", -3);
        UserFunctions[2] = Compiled("x*y+z*w", -3);
        PntFunctions[2].pV = Compiled("P+(1,1)", -2);
        PntFunctions[2].px = Compiled("P.x+1", -2);
        PntFunctions[2].Py = Compiled("P.y+1", -2);
    }

    // Compiles the text as kind -2 and expects success before evaluating it.
    static TValue Typed(const QString& text, Extended x = 0, Extended y = 0, bool cached = false) {
        bool ok = false;
        const TTarvikfunction F = Compiled(text, -2, &ok);
        EXPECT_TRUE(ok) << text.toStdString();
        TValue r;
        std::ignore = EvaluateFunction(F, RealValue(x), RealValue(y), RealValue(0), RealValue(0), cached, 0, r);
        return r;
    }
};

TEST_F(TypedEvaluatorTest, ValueTableOfTypedFormulas) {
    // Worked values: Sum(k,1,3,Sum(n,1,k,n)) = 1+3+6 = 10, and Product(k,1,3,Product(n,1,k,n)) =
    // 1·2·6 = 12. Sum(k,1,3,Product(n,1,k,2)) is 2+4+8 = 14, and adding Sum(k,1,2,k) = 3 gives 17.
    // An upper bound of Sum(n,1,2,n) = 3 gives 1+2+3 = 6. 1<x<3 at x = 4 is undefined.
    const Case cases[] = {
        {"a*x^2+b*x+c", 2, 0, false, "15"},
        {"-x^2", 3, 0, false, "-9"},
        {"1-0.9-0.1", 0, 0, false, "0"},
        {"sin^2(x)+cos^2(x)", 0.7L, 0, false, "1"},
        {"y2", 3, 0, false, "10"},
        {"y3", 3, 99, false, "10"},
        {"f(3,4)", 0, 0, false, "11"},
        {"f(P)", 0, 0, false, "5"},
        {"g(P,Q)", 0, 0, false, "8"},
        {"Q", 0, 0, false, "(2,3)"},
        {"P(1,3)", 0, 0, false, "4"},
        {"P(1,3)", 0, 0, true, "7"},
        {"P(a,1)", 0, 0, false, "2"}, // a = 2 names Q, whose x is 2
        {"Sum(k,1,10,k)", 0, 0, false, "55"},
        {"Sum(k,11,10,k)", 0, 0, false, "0"},
        {"Product(k,1,5,k)", 0, 0, false, "120"},
        {"Sum(x,1,3,x)", 5, 0, false, "6"},
        {"Intgr(y,0,1,y)+y", 0, 3, false, "3.5"},
        {"Sum(k,1,3,Sum(n,1,k,n))", 0, 0, false, "10"},
        {"Product(k,1,3,Product(n,1,k,n))", 0, 0, false, "12"},
        {"Sum(k,1,3,Product(n,1,k,2))+Sum(k,1,2,k)", 0, 0, false, "17"},
        {"Sum(k,1,Sum(n,1,2,n),k)", 0, 0, false, "6"},
        {"max(a,b,c)", 0, 0, false, "3"},
        {"1<x<3", 2, 0, false, "1"},
        {"1<x<3", 4, 0, false, "undefined"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(Typed(c.postfix, c.x, c.y, c.cached)), c.expected) << c.postfix;
    // A numeric integral is exact only to the last digits.
    EXPECT_LT(std::fabs(Typed("Intgr(x,0,1,x^2)").value - 1.0L / 3), 1E-18L);
    EXPECT_LT(std::fabs(Typed("Intgr(t,0,1,Intgr(u,0,t,t*u))").value - 0.125L), 1E-18L);
}

} // namespace
