// The column evaluator against the scalar evaluator, and its continuity flags, stored samples,
// binders, points and limits.
#include "engine/column_evaluator.h"

#include "coords/scale.h"
#include "core/data_table.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/tvalue_arith.h"
#include "core/value_modes.h"
#include "engine/dependency_queries.h"
#include "engine/evaluator.h"
#include "engine/evaluator_hooks.h"
#include "engine/gauss_tables.h"
#include "engine/numeric_evaluation.h"
#include "tests/engine/compile_support.h"
#include "tests/engine/engine_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <tuple>

namespace {

constexpr int ViewColumns = 400; // x from -5 to 5: column c holds x = (c - 200) / 40

std::string Show(const TValue& v) {
    std::ostringstream s;
    s.precision(19);
    if (!v.effective)
        s << "undefined";
    else if (v.dimension == 2)
        s << "(" << v.value << ", " << v.Ivalue << ")";
    else
        s << v.value;
    return s.str();
}

bool Close(Extended a, Extended b) {
    const Extended scale = std::max({Extended(1), std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= 1E-12L * scale;
}

// Both undefined, or both defined with the same dimension and values within 1E-12 relative
// (absolute below 1).
bool SameValue(const TValue& a, const TValue& b) {
    if (!a.effective || !b.effective) return a.effective == b.effective;
    if (a.dimension != b.dimension || !Close(a.value, b.value)) return false;
    return a.dimension != 2 || Close(a.Ivalue, b.Ivalue);
}

// A document over a view of 401 columns, x from -5 to 5, y from -5 to 5 on 300 pixels:
// a = 2, b = 3, c = 1, y = 0.5; d := 2b and m := d + 1 by definition, k := 7 by definition;
// y1 = x^2 - 1, y2 = y1 + 1, y3 = y2·x; f(x) = x^3 - 2x, g(x, y, z, w) = x·y + z·w,
// h(x) = y1, f1(x) = sin(x); P = (1, 2) radius 4, Q = P + (1, 1), R = (-1, 3); the table cell
// (1, 2) holds 4 and the current cell is column 2, row 3.
class ColumnEvaluatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        InstallNumericMethods();
        ResetPointDependencyCache();
        savedKaku_ = KakuMode;
        savedComplex_ = ComplexMode;
        KakuMode = 1;
        ComplexMode = false;
        Iinterval.SliceNo = 10;

        if (!MainScale) MainScale = new ScaleT;
        savedX_ = MainScale->x;
        savedY_ = MainScale->y;
        SetAxis(MainScale->x, 'x', ViewColumns);
        SetAxis(MainScale->y, 'y', 300);
        MainScale->SetXvalue();

        Parameters[ParamY].value = 0.5L;
        Parameters[1].value = 2;
        Parameters[2].value = 3;
        Parameters[3].value = 1;
        Define(4, "2*b", 6);
        Define(5, "d+1", 7);
        Define(14, "7", 7);

        YfxFunctions[1].equation = Typed("x^2-1", -1);
        YfxFunctions[2].equation = Typed("y1+1", -1);
        YfxFunctions[3].equation = Typed("y2*x", -1);
        UserFunctions[1] = Typed("x^3-2x", -3);
        UserFunctions[2] = Typed("x*y+z*w", -3);
        UserFunctions[3] = Typed("y1", -3);
        UserFunctions[4] = Typed("sin(x)", -3);

        SetPoint(1, "(1,2)", "1", "2", "4", 1, 2, 4);
        SetPoint(2, "P+(1,1)", "P.x+1", "P.y+1", "", 2, 3, 0);
        SetPoint(3, "(-1,3)", "-1", "3", "", -1, 3, 0);
        SetTableSize(5, 3);
        SetCell(1, 2, RealValue(4), QString());
        savedCol_ = CellColValue;
        savedRow_ = CellRowValue;
        CellColValue = RealValue(2);
        CellRowValue = RealValue(3);
        ForgetSamples();
    }

    void TearDown() override {
        SetTableSize(200, 10);
        ResizeDataTable();
        CellColValue = savedCol_;
        CellRowValue = savedRow_;
        ClearAllObjects();
        ResetParameters();
        EvalHooks() = EvaluatorHooks{};
        DragPointNo = -1;
        EvalAborted = false;
        KakuMode = savedKaku_;
        ComplexMode = savedComplex_;
        ForgetSamples();
        MainScale->Pntvalue = TPntValue{};
        MainScale->x = savedX_;
        MainScale->y = savedY_;
        MainScale->SetXvalue();
    }

    static void SetAxis(ScaleSubT& axis, char letter, int pixels) {
        axis.Identity = QChar(letter);
        axis.VLow = 0;
        axis.VHigh = pixels;
        axis.SetArea(-5, 5);
        axis.SetRatio();
    }

    static TTarvikfunction Typed(const char* text, int kind = -2) {
        bool ok = false;
        TTarvikfunction F = Compiled(QString::fromUtf8(text), kind, &ok);
        EXPECT_TRUE(ok) << text;
        return F;
    }

    static void Define(int i, const char* definition, Extended value) {
        Parameters[i].value = value;
        Parameters[i].Defmode = true;
        Parameters[i].Defprm = Typed(definition);
    }

    // The point's definitions and, as the last redraw left them, its values.
    static void SetPoint(int i, const char* pV, const char* px, const char* py, const char* pr,
                         Extended x, Extended y, Extended r) {
        TPointFunction& p = PntFunctions[i];
        p.kind = pkPoint;
        p.pV = Typed(pV);
        p.px = Typed(px);
        p.Py = Typed(py);
        p.Pr = *pr ? Typed(pr) : TTarvikfunction{};
        TPointValue& v = MainScale->Pntvalue[i];
        v.kind = pkPoint;
        v.pxv = x;
        v.Pyv = y;
        v.Prv = r;
    }

    static void ForgetSamples() {
        for (int k = 1; k <= 20; ++k) MainScale->YfxValue[k].effective = false;
    }

    // Stores the samples of y1..y3 at the pixel columns as the sampling of the explicit functions
    // leaves them, computed with the scalar evaluator, with no flags.
    static void StoreScalarSamples() {
        for (int k = 1; k <= 3; ++k) {
            TyfxValue& s = MainScale->YfxValue[k];
            for (int c = 0; c <= ViewColumns; ++c) {
                std::ignore = EvaluateAtX(YfxFunctions[k].equation, MainScale->Xvalue.D[c], false, 0,
                            s.value.D[c]);
                s.continue_[c] = 0;
            }
            s.value.constance = false;
            s.effective = true;
        }
    }

    // The explicit-function entry: pixel x, no varying parameter, Step 1, depth 0.
    static void Columns(const TTarvikfunction& F, TAValue& R, int LastColumn = ViewWidthColumns,
                        bool UseCached = false) {
        EvaluateColumnsAtX(F, MainScale->Xvalue, MainScale->x, -1, MainScale->Xvalue, UseCached, 1,
                           0, R, LastColumn);
    }

    static std::set<int> Flagged(std::int32_t bit) {
        std::set<int> s;
        for (int c = FirstSampleColumn; c <= ViewColumns; ++c)
            if (ColumnContinue[c] & bit) s.insert(c);
        return s;
    }

    std::uint8_t savedKaku_ = 1;
    bool savedComplex_ = false;
    ScaleSubT savedX_;
    ScaleSubT savedY_;
    TValue savedCol_, savedRow_;
};

std::string Listed(const std::set<int>& s) {
    std::string out;
    for (int c : s) out += std::to_string(c) + " ";
    return out;
}

std::set<int> EveryColumn(int from, int to, int step = 1) {
    std::set<int> s;
    for (int c = from; c <= to; c += step) s.insert(c);
    return s;
}

struct DiffCase {
    const char* text;
    std::uint8_t kaku;    // 1 radians, 2 degrees
    bool complex = false; // ComplexMode
};

void PrintTo(const DiffCase& c, std::ostream* os) {
    *os << c.text << (c.kaku == 2 ? " (degrees)" : "") << (c.complex ? " (complex)" : "");
}

class ColumnsMatchScalar : public ColumnEvaluatorTest,
                           public ::testing::WithParamInterface<DiffCase> {
protected:
    // Every column against the scalar evaluator at that column's x; the first mismatches shown.
    void Compare(const TTarvikfunction& F, const char* when) {
        TAValue R;
        ClearColumnContinuity();
        Columns(F, R);
        int mismatches = 0;
        int defined = 0;
        for (int c = 0; c <= ViewColumns; ++c) {
            TValue s;
            std::ignore = EvaluateAtX(F, MainScale->Xvalue.D[c], false, 0, s);
            if (s.effective) ++defined;
            if (SameValue(R.D[c], s)) continue;
            if (++mismatches <= 3)
                ADD_FAILURE() << GetParam().text << " " << when << ": column " << c
                              << " (x = " << Show(MainScale->Xvalue.D[c]) << ") expected "
                              << Show(s) << ", got " << Show(R.D[c]);
        }
        EXPECT_EQ(mismatches, 0) << GetParam().text << " " << when;
        // A formula that is undefined everywhere would compare nothing.
        EXPECT_GT(defined, 0) << GetParam().text;
    }
};

TEST_P(ColumnsMatchScalar, AtEveryColumn) {
    KakuMode = GetParam().kaku;
    ComplexMode = GetParam().complex;
    const TTarvikfunction F = Typed(GetParam().text);
    Compare(F, "with y1..y3 not sampled");
    StoreScalarSamples();
    Compare(F, "with y1..y3 sampled");
}

const DiffCase DiffCases[] = {
    // Polynomials, quotients, roots and the value library.
    {"3*2", 1},
    {"x^2-3x+1", 1},
    {"a*x^2+b*x+c", 1},
    {"(x-1)(x+2)(x-3)/7", 1},
    {"1/x", 1},
    {"x^(-2)+2^x", 1},
    {"sqrt(4-x^2)", 1},
    {"sqrt(1-x^2)/x", 1},
    {"abs(x)-int(x)+frc(x)", 1},
    {"sign(x)*round(x)+x mod 2", 1},
    {"ln(x)+abs(x)", 1},
    {"max(x,-x,a)+min(x,x^2)", 1},
    {"caseno(x>0,1,2)*(1<x<3)", 1},
    {"nCr(5,2)+x*y", 1},
    // Trigonometry in both angle units.
    {"sin(x)*x^2", 1},
    {"sin(a*x)+cos(b*x)*exp(-x^2/10)", 1},
    {"tan(x)", 1},
    {"sin(30x)+cos(x)", 2},
    {"tan(30x)", 2},
    // User functions, their derivatives and integral function; a point as two arguments.
    {"f(x)", 1},
    {"f'(x)", 1},
    {"f''(x)", 1},
    {"F(x)", 1},
    {"f1'(x)+f1''(x)", 1},
    {"g(x,2,3,4)+g(P,x,-1)", 1},
    // y-functions using each other; h(x) = y1 read at other x than the pixel columns.
    {"y1*y2-y3", 1},
    {"h(2x)+h(x)", 1},
    {"Sum(x,1,3,y1)+y2", 1},
    // Points, parameters with definitions, the current y.
    {"x*P.x+Q.y", 1},
    {"abs(X-P)+P(2,1)*x", 1},
    {"d*x+m", 1},
    // Sum, Product and Intgr with constant and varying bounds, binding x and y, k with a
    // definition bound by the loop.
    {"Sum(k,1,10,k)+x", 1},
    {"Sum(k,1,x,k)", 1},
    {"Sum(k,x,3,k^2)", 1},
    {"Product(k,1,4,x+k)", 1},
    {"Intgr(t,0,1,t^2)*x", 1},
    {"Intgr(t,0,x,t^2)", 1},
    {"Intgr(t,-1,1,x*t+t^2)", 1},
    {"Sum(k,1,3,Intgr(t,0,k,t*x))", 1},
    {"Sum(x,1,3,x^2)+x", 1},
    {"Sum(y,1,3,y*x)+y", 1},
    {"Sum(d,1,3,d)+d", 1},
    {"Sum(k,1,3,Sum(n,1,k,n*x))", 1},
    {"Intgr(t,0,x,Intgr(u,0,t,t*u))", 1},
    // Lagrange path and table cells.
    {"path(x,(0,1),(1,3),(2,2))", 1},
    {"Cells(1,2)*x+j+l", 1},
};

INSTANTIATE_TEST_SUITE_P(Formulas, ColumnsMatchScalar, ::testing::ValuesIn(DiffCases));

// A kernel token and the + - · that takes its result run as one pass (P A B t u): constant
// operands in each place, the operand order of - and of a leading sign, intermediates that are
// undefined, points, or far from 1 in size, the pass that writes the formula's result, and pairs
// inside and around Sum and Intgr frames.
const DiffCase FusedCases[] = {
    {"2-x^2", 1},
    {"x-2^x", 1},
    {"x-2*3", 1},
    {"2-3*4+x", 1},
    {"a-b*x", 1},
    {"x-x/3", 1},
    {"-x*3+x", 1},
    {"-x^2", 1},
    {"x+1/(x-1)", 1},
    {"x-sqrt(x)*2", 1},
    {"x+2/(x-0.5)^0", 1},
    {"(1,x)+2*(x,1)", 1},
    {"x*(x,1)^2-1", 1},
    {"x+(10^160*x)^2", 1},
    {"x-10^(-2000)*x", 1},
    {"x-10^299*(100x)", 1},
    {"x-(10^9*x)^2", 1},
    {"x^(x^2)+1", 1}, // the power kernel writing over its own exponent column
    {"Sum(k,1,3,x-k*x)", 1},
    {"Sum(k,1,x,1-k^2)", 1},
    {"x-Sum(k,1,3,k)*x", 1},
    {"Intgr(t,0,1,x-t^2)+x*x", 1},
    // A third token and the operand before it join the pair's pass (P A B t u C v) when that
    // operand needs no evaluation, and a divisor only when constant.
    {"(2-x^2)/10", 1},
    {"(1+3*x)*x", 1},
    {"(1+3*x)/x", 1},
    {"(1+3*x)-d", 1},
    {"(x-x^2)+y", 1},
    {"(x*x^2)/Pi+x", 1},
    {"(1-sqrt(x)*2)/3", 1},
    // With A, B and C the same in every column the pair's product or square is found once: the
    // first operand undefined, complex or near the end of the range.
    {"ln(x)+y^2-4", 1},
    {"(x,1)+2*3-1", 1, true},
    {"exp(700*x)+y*2-1", 1},
    // A square by the constant 2 skips reading the exponent; a function of one operand (sqrt sin
    // cos exp) joins the pair's pass after it (Q f A B t u) with its value kept in a register:
    // bases that are zero, complex or undefined, results past the range, functions undefined or
    // computed by their routine (degrees, exp past its fast range, complex roots), the pass that
    // writes the result and one that does not.
    {"(x-1)^2*x^2+(x,1)^2", 1},
    {"x-sqrt(x-1)^2", 1},
    {"x-sin(x)*x^2", 1},
    {"cos(x)-x*x", 1},
    {"1-exp(x)*x^2", 1},
    {"exp(200x)*x^2", 1},
    {"sqrt(x)*x^2", 1},
    {"sqrt(x)+x*3", 1},
    {"sin(x)+x*y", 2},
    {"sqrt(x)*x^2", 1, true},
    {"sqrt(x)+x*3", 1, true},
    // A left operand the same in every column is read as a double when one holds it: values
    // that none holds (0.1, past double's range either way), complex ones, and right operands
    // that are complex or undefined.
    {"0.1-x^2", 1},
    {"0.5*x-10^400*x", 1},
    {"10^(-400)*x-x", 1},
    {"2*(1,x)+(x,1)", 1},
    {"1-sqrt(x)*x", 1},
    // A function of one operand (sqrt sin cos exp) and the + - · after a plain operand run as one
    // pass (Q f C u): constant and varying operands, undefined and complex ones, functions
    // undefined, tiny or computed by their routine (degrees, exp past its fast range), large
    // results, the pass that writes the result and one that does not, and one whose operation
    // fuses with the next token instead.
    {"sin(x*y)-0.2", 1},
    {"cos(x)+x", 1},
    {"exp(x)*3-1", 1},
    {"sqrt(x)-1", 1},
    {"sqrt(x)-1", 1, true},
    {"sqrt(x)*(x,1)", 1},
    {"sin(30x)-0.5", 2},
    {"exp(20000x)*2", 1},
    {"exp(-20000x)+0", 1},
    {"sin(Pi*x)*10^200", 1},
    {"sin(x)*2+x^2", 1},
    {"x-sin(x)*2", 1},
    {"1/(exp(x)-1)", 1},
    // The + - or · before such a function joins that pass too (A B t f C u) when it would run
    // alone: its result far from 1 in size, undefined or complex.
    {"cos(x+1)*x", 1},
    {"exp(x-2)+y", 1},
    {"sqrt(x*2)-1", 1},
    {"sqrt(x*2)-1", 1, true},
    {"sin(x*10^200)+1", 1},
    {"sin(x*10^(-310))*2", 1},
    {"sin(30*x)*2", 2},
    {"exp(x*y)*2+x", 1},
    // With the operand of the first token and the last one the same defined reals in every
    // column, the columns whose first operand is undefined, or whose product leaves the
    // function's fast path, take the general one.
    {"sin(ln(x)*2)-0.5", 1},
    {"cos(1/(x-0.5)*y)*0.5", 1},
    {"sqrt(ln(x)*2)+y", 1},
    // A formula ending "- 0" after a kernel token, as every condition of a relation does: the
    // kernel's pass writes the result and the subtraction computes only what is no plain real
    // (undefined, complex, tiny or huge values); after any other token, and - (-0).
    {"sin(x*y)-0.2-0", 1},
    {"x^2+y^2-4-0", 1},
    {"1/(x-0.5)-0", 1},
    {"(x,1)*x-0", 1, true},
    {"x*(x,1)-(x,1)*x-0", 1, true},
    {"sqrt(x-2)*3-0", 1, true},
    {"10^(-4000)*x-0", 1},
    {"10^(-310)*x-0", 1},
    {"10^310*x-0", 1},
    {"(x+0.1)*10-1-0", 1},
    {"sqrt(x)-0", 1},
    {"x-0-0", 1},
    {"x*2-(-0)", 1},
};

INSTANTIATE_TEST_SUITE_P(FusedPasses, ColumnsMatchScalar, ::testing::ValuesIn(FusedCases));

struct FlagCase {
    const char* text;
    std::uint8_t kaku;
    std::set<int> breaks; // columns with bit 1
    bool possible;        // bit 2 on every column 1..400
};

TEST_F(ColumnEvaluatorTest, ContinuityFlagsOfEachRule) {
    // Columns: x = (c - 200) / 40. Poles of tan in radians lie between 11|12, 137|138,
    // 262|263 and 388|389; tan(30x) in degrees has its poles on columns 80 and 320.
    const std::set<int> tanPoles = {12, 138, 263, 389};
    const FlagCase cases[] = {
        {"1/x", 1, {}, false}, // the column on x = 0 is undefined instead
        {"1/(x-0.01)", 1, {201}, false},
        {"x/(x-0.01)", 1, {201}, false}, // the quotient written over the divisor's own array
        {"1/(x^2+1)", 1, {}, false},
        {"(x-0.01)^(-2)", 1, {201}, false},
        {"x^(1/2)+x^2", 1, {}, false},
        // The same rules on the first token of a pair that runs as one pass.
        {"x-1/(x-0.01)", 1, {201}, false},
        {"1+(x-0.01)^(-2)", 1, {201}, false},
        {"tan(x)", 1, tanPoles, false},
        {"0*tan(x)", 1, tanPoles, false},
        {"tan(30x)", 2, {80, 81, 320, 321}, false},
        {"tan(x)", 2, {}, false},
        {"int(x)", 1, EveryColumn(40, 400, 40), false},
        {"frc(x)", 1, EveryColumn(40, 400, 40), false},
        {"sign(x-0.01)", 1, {201}, false},
        {"sqrt(1-x^2)", 1, {}, false},
        {"max(x-0.01,0.01-x)", 1, {201}, false},
        {"max(x,-x)", 1, {}, false}, // the two agree on the column at 0
        {"arg(x,1)", 1, {}, true},
        {"x+P.x", 1, {}, true},
        {"f'(x)", 1, {}, false},
    };
    for (const FlagCase& fc : cases) {
        KakuMode = fc.kaku;
        ClearColumnContinuity();
        TAValue R;
        Columns(Typed(fc.text), R);
        const std::string what = std::string(fc.text) + (fc.kaku == 2 ? " (degrees)" : "");
        EXPECT_EQ(Listed(Flagged(CertainBreak)), Listed(fc.breaks)) << what;
        EXPECT_EQ(Listed(Flagged(PossibleBreak)),
                  Listed(fc.possible ? EveryColumn(1, ViewColumns) : std::set<int>{}))
            << what;
    }
    // 0·tan is 0 wherever tan is defined.
    TAValue R;
    Columns(Typed("0*tan(x)"), R);
    EXPECT_EQ(Show(R.D[262]), "0");
    // The square root ends on the columns of x = ±1.
    Columns(Typed("sqrt(1-x^2)"), R);
    EXPECT_FALSE(R.D[159].effective);
    EXPECT_EQ(Show(R.D[160]), "0");
    EXPECT_EQ(Show(R.D[240]), "0");
    EXPECT_FALSE(R.D[241].effective);
}

TEST_F(ColumnEvaluatorTest, EqualsMarksTheColumnsNearestToEachRoot) {
    const struct {
        const char* text;
        std::set<int> ones;
    } cases[] = {
        {"x^2-4=0", {120, 280}},
        {"x^2=4.01", {120, 280}},
        {"(x-1.01)^2=0", {240}}, // a double root between columns, within one pixel of 0
        {"x^2+1=0", {}},
    };
    for (const auto& ec : cases) {
        TAValue R;
        Columns(Typed(ec.text), R);
        std::set<int> ones;
        for (int c = 0; c <= ViewColumns; ++c) {
            if (!R.D[c].effective) continue;
            EXPECT_EQ(Show(R.D[c]), "1") << ec.text << " column " << c;
            ones.insert(c);
        }
        EXPECT_EQ(Listed(ones), Listed(ec.ones)) << ec.text;
        EXPECT_FALSE(R.constance) << ec.text;
    }
}

TEST_F(ColumnEvaluatorTest, ReferencedFunctionsBringTheirStoredFlags) {
    YfxFunctions[1].equation = Typed("1/(x-0.01)", -1);
    // y1 not sampled yet: sampled inside y2's evaluation, keeping its own flags with its samples.
    ClearColumnContinuity();
    TAValue R;
    Columns(YfxFunctions[2].equation, R);
    EXPECT_EQ(Listed(Flagged(CertainBreak)), "201 ");
    const TyfxValue& y1 = MainScale->YfxValue[1];
    ASSERT_TRUE(y1.effective);
    EXPECT_NEAR(double(y1.value.D[240].value + 1), double(R.D[240].value), 1E-15);
    EXPECT_EQ(y1.continue_[201] & CertainBreak, CertainBreak);
    EXPECT_EQ(y1.continue_[200], 0);

    // y1 sampled: its stored samples and flags are used as they stand.
    MainScale->YfxValue[1].continue_[77] = CertainBreak;
    MainScale->YfxValue[1].value.D[77] = RealValue(1000);
    ClearColumnContinuity();
    Columns(YfxFunctions[2].equation, R);
    EXPECT_EQ(Listed(Flagged(CertainBreak)), "77 201 ");
    EXPECT_EQ(Show(R.D[77]), "1001");
}

TEST_F(ColumnEvaluatorTest, StoredSamplesArePickedWithTheStepAndReplacedWhenNotCached) {
    TyfxValue& y1 = MainScale->YfxValue[1];
    for (int c = 0; c <= ViewColumns; ++c) {
        y1.value.D[c] = RealValue(1000 + c);
        y1.continue_[c] = 0;
    }
    y1.value.constance = false;
    y1.effective = true;

    // Every second pixel column compressed into columns 0..200.
    const TTarvikfunction y1Token = Typed("y1");
    TAValue X;
    for (int c = 0; c <= ViewColumns / 2; ++c) X.D[c] = MainScale->Xvalue.D[2 * c];
    X.constance = false;
    TAValue R;
    ClearColumnContinuity();
    EvaluateColumnsAtX(y1Token, X, MainScale->x, -1, X, false, 2, 0, R, ViewColumns / 2);
    for (int c = 0; c <= ViewColumns / 2; ++c)
        ASSERT_EQ(Show(R.D[c]), std::to_string(1000 + 2 * c)) << "column " << c;

    // Not sampled yet: the samples are taken at every pixel column, and the compressed columns
    // read them at their own x.
    ForgetSamples();
    EvaluateColumnsAtX(y1Token, X, MainScale->x, -1, X, false, 2, 0, R, ViewColumns / 2);
    for (int c = 0; c <= ViewColumns / 2; ++c) {
        TValue s;
        std::ignore = EvaluateAtX(YfxFunctions[1].equation, X.D[c], false, 0, s);
        ASSERT_EQ(Show(R.D[c]), Show(s)) << "column " << c;
    }
    if (y1.effective)
        for (int c = 0; c <= ViewColumns; ++c) {
            TValue s;
            std::ignore = EvaluateAtX(YfxFunctions[1].equation, MainScale->Xvalue.D[c], false, 0, s);
            ASSERT_EQ(Show(y1.value.D[c]), Show(s)) << "stored sample " << c;
        }

    // UseCached: evaluated afresh at its own x, and the stored samples replaced.
    Columns(Typed("y1"), R, ViewWidthColumns, true);
    EXPECT_EQ(Show(R.D[280]), "3");
    EXPECT_EQ(Show(y1.value.D[280]), "3");
    EXPECT_EQ(Show(y1.value.D[0]), "24");
}

TEST_F(ColumnEvaluatorTest, IntegralFunctionCoversEveryColumnOfTheView) {
    // F(x) = x^4/4 - x^2 for f(x) = x^3 - 2x, also in views that end at 0 or do not contain it.
    const struct { Extended low, high; } views[] = {{-5, 0}, {-5, 5}, {1, 3}, {-4, -1}, {0, 2}};
    for (const auto& v : views) {
        MainScale->x.SetArea(v.low, v.high);
        MainScale->x.SetRatio();
        MainScale->SetXvalue();
        TAValue R;
        Columns(Typed("F(x)"), R);
        for (int c = 0; c <= ViewColumns; ++c) {
            const Extended x = MainScale->Xvalue.D[c].value;
            const Extended want = x * x * x * x / 4 - x * x;
            if (R.D[c].effective && Close(R.D[c].value, want)) continue;
            ADD_FAILURE() << "view " << double(v.low) << ".." << double(v.high) << " column " << c
                          << " x = " << double(x) << ": " << Show(R.D[c]) << ", want "
                          << double(want);
            break;
        }
    }
}

TEST_F(ColumnEvaluatorTest, IntegralFunctionInsideAFunctionSampledOnTheWay) {
    // y4 is first sampled while y5 is evaluated: its integral function needs the whole view.
    YfxFunctions[4].equation = Typed("F(x)", -1);
    YfxFunctions[5].equation = Typed("y4+1", -1);
    TAValue R;
    Columns(YfxFunctions[5].equation, R);
    for (int c : {0, 100, 200, 333, ViewColumns}) {
        const Extended x = MainScale->Xvalue.D[c].value;
        ASSERT_TRUE(R.D[c].effective) << "column " << c;
        EXPECT_TRUE(Close(R.D[c].value, x * x * x * x / 4 - x * x + 1)) << "column " << c;
        EXPECT_TRUE(Close(MainScale->YfxValue[4].value.D[c].value, R.D[c].value - 1));
    }
}

TEST_F(ColumnEvaluatorTest, DerivativeNeedsEverySample) {
    UserFunctions[5] = Typed("sqrt(x)", -3);
    TAValue R;
    Columns(Typed("f2'(x)"), R);
    EXPECT_FALSE(R.D[200].effective); // x = 0: the samples left of it are undefined
    ASSERT_TRUE(R.D[201].effective);
    EXPECT_NEAR(double(R.D[360].value), 0.5 / std::sqrt(4.0), 1E-12);
}

TEST_F(ColumnEvaluatorTest, KnownValuesInEveryColumn) {
    const struct {
        const char* text;
        bool defined;
        Extended value;
    } cases[] = {
        {"Sum(k,1,10,k)", true, 55},
        {"Sum(k,11,10,k)", true, 0},
        {"Product(k,1,5,k)", true, 120},
        {"Product(k,11,10,k)", true, 1},
        {"Intgr(t,0,1,t^2)", true, 1 / 3.0L},
        {"Sum(k,1,3,Sum(n,1,k,n))", true, 10},
        {"Intgr(t,0,1,Intgr(u,0,t,t*u))", true, 1 / 8.0L},
        // A node where the body is undefined makes the column undefined.
        {"Intgr(t,-1,1,sqrt(t))", false, 0},
        {"Sum(k,1,False,k)", false, 0},
        {"P(1,4)", false, 0},
        {"k+m", true, 14},
    };
    for (const auto& kc : cases) {
        TAValue R;
        Columns(Typed(kc.text), R);
        for (int c = 0; c <= ViewColumns; ++c) {
            const TValue& v = R.D[c];
            if (v.effective == kc.defined &&
                (!v.effective || std::fabs(v.value - kc.value) < 1E-15L))
                continue;
            ADD_FAILURE() << kc.text << " column " << c << ": " << Show(v);
            break;
        }
    }
    EXPECT_EQ(Parameters[14].value, 7);
}

TEST_F(ColumnEvaluatorTest, ConstantFormulaIsMarkedConstant) {
    TAValue R;
    Columns(Typed("3*2"), R);
    EXPECT_TRUE(R.constance);
    EXPECT_EQ(Show(R.D[0]), "6");
    EXPECT_EQ(Show(R.D[ViewColumns]), "6");
    Columns(Typed("3*x"), R);
    EXPECT_FALSE(R.constance);
}

TEST_F(ColumnEvaluatorTest, PlacedPointStandsForEachColumnsPosition) {
    DragPointNo = 1;
    ResetPointDependencyCache();
    const struct {
        const char* text;
        Extended dx, dy; // the value is (x + dx, 0.5 + dy), or its x or y part alone
        int part;
    } cases[] = {
        {"P", 0, 0, 0},
        {"Q", 1, 1, 0}, // defined from P, so recomputed per column
        {"P(2,2)", 1, 1, 2},
        {"P(1,1)*1", 0, 0, 1},
    };
    for (const auto& pc : cases) {
        TAValue R;
        Columns(Typed(pc.text), R);
        for (int c : {0, 150, 400}) {
            const Extended x = MainScale->Xvalue.D[c].value + pc.dx;
            const Extended y = 0.5L + pc.dy;
            const TValue want = pc.part == 0 ? ComplexValue(x, y) : RealValue(pc.part == 1 ? x : y);
            EXPECT_EQ(Show(R.D[c]), Show(want)) << pc.text << " column " << c;
        }
    }
    EXPECT_EQ(PointDependencyCache[2], 1);
    // R does not depend on P: its value of the last redraw.
    TAValue R;
    Columns(Typed("P(3,2)+P(3,1)"), R);
    EXPECT_EQ(Show(R.D[10]), "2");
    EXPECT_EQ(PointDependencyCache[3], 0);
}

TEST_F(ColumnEvaluatorTest, VaryingParameterReachesDefinitionsAndPoints) {
    // t varies along the columns: d := t + 1 and the point R = (t, 1) follow it.
    Define(4, "t+1", 0);
    PntFunctions[3].pV = Typed("(t,1)");
    PntFunctions[3].px = Typed("t");
    TAValue T;
    for (int c = 0; c <= ViewColumns; ++c) T.D[c] = RealValue(c / Extended(4));
    T.constance = false;
    TAValue R;
    EvaluateColumnsAtX(Typed("t*x+d+R.x"), MainScale->Xvalue, MainScale->x, 10, T, false, 1, 0, R);
    for (int c : {0, 3, 400}) {
        const Extended t = c / Extended(4);
        EXPECT_EQ(Show(R.D[c]), Show(RealValue(t * MainScale->Xvalue.D[c].value + t + 1 + t)))
            << "column " << c;
    }
}

TEST_F(ColumnEvaluatorTest, NestingDeeperThanTwentyAborts) {
    // y1 = y2 + 1, ..., y19 = y20 + 1, y20 = x: the formula "yk" nests 22 - k evaluations.
    for (int k = 1; k <= 19; ++k)
        YfxFunctions[k].equation =
            Typed(QStringLiteral("y%1+1").arg(k + 1).toUtf8().constData(), -1);
    YfxFunctions[20].equation = Typed("x", -1);
    TAValue R;
    Columns(Typed("y1"), R);
    EXPECT_FALSE(R.D[0].effective);
    EXPECT_FALSE(R.D[ViewColumns].effective);
    EXPECT_TRUE(EvalAborted);
    // Twenty levels evaluate, and a shallow evaluation clears the abort.
    ForgetSamples();
    Columns(Typed("y2"), R);
    EXPECT_FALSE(EvalAborted);
    EXPECT_EQ(Show(R.D[240]), "19");
    // A function calling itself ends at the limit too.
    YfxFunctions[4].equation = Typed("y4+1", -1);
    ForgetSamples();
    Columns(Typed("y4"), R);
    EXPECT_FALSE(R.D[120].effective);
    EXPECT_TRUE(EvalAborted);
}

// A stop (Esc or F1) that one look at the keys sees deep inside a nesting ends the whole
// evaluation, scalar or over columns, without another look; the next evaluation starts afresh.
TEST_F(ColumnEvaluatorTest, AStopSeenDeepInANestingEndsTheWholeEvaluation) {
    static int looks, stopAt;
    EvalHooks().AbortKeyDown = [] { return ++looks == stopAt; };
    // g = f' and h = g'; f1 = F, the integral function of f.
    UserFunctions[2] = Typed("f'(x)", -3);
    UserFunctions[3] = Typed("g'(x)", -3);
    UserFunctions[4] = Typed("F(x)", -3);
    for (const char* text :
         {"solv(x-solv(x-solv(x-solv(x-2))))", "Intgr(t,0,1,Intgr(u,0,1,Intgr(v,0,1,u*v*t*x)))",
          "Sum(k,1,1000000000,k)", "h'(x)", "F1(x)"}) {
        for (const bool columns : {false, true}) {
            SCOPED_TRACE(testing::Message() << text << (columns ? " over columns" : ""));
            looks = 0;
            stopAt = 3;
            const TTarvikfunction F = Typed(text);
            if (columns) {
                TAValue R;
                Columns(F, R);
                EXPECT_FALSE(R.D[0].effective);
                EXPECT_FALSE(R.D[ViewColumns].effective);
            } else {
                TValue r;
                std::ignore = EvaluateAtX(F, RealValue(1), false, 0, r);
                EXPECT_FALSE(r.effective);
            }
            EXPECT_EQ(looks, stopAt);
        }
    }
    stopAt = 0;
    TValue r;
    std::ignore = EvaluateAtX(Typed("solv(x-solv(x-2))"), RealValue(1), false, 0, r);
    EXPECT_EQ(Show(r), "2");
}

TEST_F(ColumnEvaluatorTest, FewerColumnsLeaveTheViewAndTheOtherColumnsAlone) {
    const ScaleSubT before = MainScale->x;
    const struct {
        const char* text;
    } cases[] = {{"3*2"}, {"x^2"}, {"f'(x)"}, {"centerPos+Sum(k,1,x,k)"}, {"y1"}};
    for (const auto& lc : cases) {
        const TTarvikfunction F = Typed(lc.text);
        TAValue full;
        Columns(F, full);
        TAValue R;
        for (int c = FirstSampleColumn; c <= LastSampleColumn; ++c) R.D[c] = RealValue(-777);
        Columns(F, R, 100);
        for (int c = 0; c <= 100; ++c)
            ASSERT_EQ(Show(R.D[c]), Show(full.D[c])) << lc.text << " column " << c;
        for (int c = 101; c <= ViewColumns; ++c)
            ASSERT_EQ(Show(R.D[c]), "-777") << lc.text << " column " << c;
        EXPECT_EQ(MainScale->x.VHigh, before.VHigh) << lc.text;
        EXPECT_EQ(MainScale->x.Low, before.Low) << lc.text;
        EXPECT_EQ(MainScale->x.High, before.High) << lc.text;
    }
}

// Subtracting the real 0 from a point leaves no value outside complex mode, also where the
// subtraction ends the formula after a kernel token's pass.
TEST_F(ColumnEvaluatorTest, PointMinusZeroIsUndefinedOutsideComplexMode) {
    for (const bool complex : {false, true}) {
        ComplexMode = complex;
        for (const char* text : {"2*(x,1)", "2*(x,1)-0"}) {
            TAValue R;
            Columns(Typed(text), R);
            const bool defined =
                complex || std::string_view(text).find('-') == std::string_view::npos;
            for (int c : {0, 200, ViewColumns})
                EXPECT_EQ(R.D[c].effective, defined)
                    << text << (complex ? " complex" : "") << " column " << c;
        }
    }
}

TEST_F(ColumnEvaluatorTest, EmptyFormulaIsUndefined) {
    TAValue R;
    Columns(TTarvikfunction{}, R);
    EXPECT_FALSE(R.D[0].effective);
    EXPECT_FALSE(R.D[ViewColumns].effective);
}

} // namespace
