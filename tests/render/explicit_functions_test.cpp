// Explicit functions: incremental sampling, the refinement of domain edges, the three drawing
// methods with the jump rule, the after-image colour list, and pictures of classic functions
// (written as yfx_*.png next to the test program).
#include "render/explicit_functions.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/line_widths.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "core/value_common.h"
#include "core/value_modes.h"
#include "engine/column_continuity.h"
#include "engine/evaluator_hooks.h"
#include "engine/token_codes.h"
#include "platform/bitmap.h"
#include "platform/input_state.h"
#include "platform/metafile.h"
#include "render/change_tracking.h"
#include "render/draw_cancel.h"
#include "tests/engine/compile_support.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/tap_during_evaluation.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Op = TMetafile::Op;

constexpr int Columns = 400;
constexpr int Rows = 300;

void Save(const TBitmap& b, const std::string& name) {
    const QDir dir(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(b.Image().save(dir.filePath(QString::fromStdString(name))));
}

bool Painted(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) != QColor(Qt::white);
}

// Inked pixels within r pixels of (x, y).
int InkNear(const QImage& image, int x, int y, int r) {
    int n = 0;
    for (int j = std::max(0, y - r); j <= std::min(image.height() - 1, y + r); ++j)
        for (int i = std::max(0, x - r); i <= std::min(image.width() - 1, x + r); ++i)
            n += Painted(image, i, j);
    return n;
}

std::size_t CountOps(const TMetafile& m, Op op) {
    std::size_t n = 0;
    for (const auto& r : m.Records()) n += r.op == op;
    return n;
}

// A view of 400 columns and 300 rows; every test starts from an empty document with every name
// changed, automatic drawing, the standard palette and no after-images.
class ExplicitFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        SetStandardPalette();
        if (!MainScale) MainScale = new ScaleT;
        savedX_ = MainScale->x;
        savedY_ = MainScale->y;
        View(-5, 5, -5, 5);
        DrawMode = 1;
        CanAImg = false;
        KakuMode = 1;
        PrintMagnification = 1;
        AImgYfxColors.fill(0xFFFFFF);
    }
    void TearDown() override {
        ClearAllObjects();
        DrawMode = 1;
        KakuMode = 1;
        PrintMagnification = 1;
        for (int i = 1; i <= MaxYfx; ++i) MainScale->YfxValue[i].effective = false;
        MainScale->x = savedX_;
        MainScale->y = savedY_;
        MainScale->SetXvalue();
        ClearChangeFlags();
    }

    // What a change of the view marks: everything, and every explicit function by name.
    static void ViewChanged() {
        MarkAllChanged();
        MarkNameRangeChanged(tk::y1, tk::y1 + MaxYfx - 1);
    }

    static void Axis(ScaleSubT& axis, char letter, int pixels, Extended lo, Extended hi) {
        axis.Identity = QChar(letter);
        axis.VLow = 0;
        axis.VHigh = pixels;
        axis.SetArea(lo, hi);
        axis.SetRatio();
    }
    static void View(Extended xlo, Extended xhi, Extended ylo, Extended yhi) {
        Axis(MainScale->x, 'x', Columns, xlo, xhi);
        Axis(MainScale->y, 'y', Rows, ylo, yhi);
        MainScale->SetXvalue();
        ViewChanged();
    }

    static void SetFunction(int i, const char* text, TColor colour = clBlue) {
        TEquationFunction& f = YfxFunctions[i];
        f.equation = Compiled(QString::fromUtf8(text), -1);
        ASSERT_FALSE(f.equation.ExecType.empty()) << text;
        f.visible = true;
        f.Colorno = colour;
        f.Lwidth = 1;
        f.Lstyle = 1;
    }

    // Samples and draws every function on a white bitmap (and a recording after-image canvas).
    static void Render(TBitmap& b, TCanvas& aimage) {
        b.Fill(clWhite);
        GetYfxvalue(*MainScale);
        DrawYfxGraph(*MainScale, b.Canvas(), aimage, false, false);
        ClearChangeFlags();
    }

    static int ColumnOf(Extended x) { return MainScale->x.WtoV(x); }
    static int RowOf(Extended y) { return MainScale->y.WtoV(y); }

    TMetafile graph, aimage;
    TMetafileCanvas G{graph}, A{aimage};
    ScaleSubT savedX_, savedY_;
};

// Only functions whose names changed are sampled again; the others keep their samples.
TEST_F(ExplicitFunctionsTest, OnlyChangedFunctionsAreResampled) {
    SetFunction(1, "x^2");
    SetFunction(2, "x+1");
    GetYfxvalue(*MainScale);
    ClearChangeFlags();
    const int c = ColumnOf(1);
    EXPECT_NEAR(double(MainScale->YfxValue[1].value.D[c].value), 1, 1E-12);
    MainScale->YfxValue[1].value.D[c] = RealValue(77); // stands for a stale sample
    MainScale->YfxValue[2].value.D[c] = RealValue(77);
    MarkNamesChanged(std::u16string(1, char16_t(tk::y1 + 1)));
    GetYfxvalue(*MainScale);
    EXPECT_EQ(MainScale->YfxValue[1].value.D[c].value, 77); // kept
    EXPECT_NEAR(double(MainScale->YfxValue[2].value.D[c].value), 2, 1E-12);
    // A function without compiled text holds undefined samples.
    for (int k = 0; k <= Columns; ++k) EXPECT_FALSE(MainScale->YfxValue[3].value.D[k].effective);
}

// pressed(1) is long at its LongCall-th call (counted from 1) and 0 at every other.
int PressedCalls = 0;
int LongCall = 0;
void CountedPress(const TValue&, TValue& R) {
    R = RealValue(++PressedCalls == LongCall ? 1000000000 : 0);
}

// A tap of Esc while a function is sampled stops its evaluation; a stopped sum is undefined, and
// max passes it over, so the stopped samples would be the line y = 1. Nothing of them is drawn,
// the drawing counts as cut short, and the next redraw, with nothing marked changed, samples the
// function again: the unstopped sum is 0, the curve y = 2. For a function sampled on its own and
// one sampled through another that refers to it.
TEST_F(ExplicitFunctionsTest, AStoppedSamplingDrawsNothingAndIsSampledAgain) {
    struct Case {
        const char* what;
        std::vector<const char*> texts; // y1, y2, ...
    };
    const char* const stoppable = "max(Sum(k,1,pressed(1),k)+2,1)";
    const Case cases[] = {
        {"on its own", {stoppable}},
        {"through another", {"y2", stoppable}},
    };
    const auto saved = EvalHooks().Pressed;
    EvalHooks().Pressed = CountedPress;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (int i = 1; i <= MaxYfx; ++i) {
            YfxFunctions[i] = TEquationFunction();
            MainScale->YfxValue[i].effective = false;
        }
        for (std::size_t i = 0; i < k.texts.size(); ++i) SetFunction(int(i) + 1, k.texts[i]);
        ViewChanged();
        PressedCalls = 0;
        LongCall = 1;
        TBitmap b;
        b.SetSize(Columns + 1, Rows + 1);
        ClearDrawCancel();
        QObject target;
        EXPECT_TRUE(TapDuringEvaluation(&target, Qt::Key_Escape, 20, [&] { Render(b, A); }));
        EXPECT_TRUE(IsDrawCancelled(false));
        for (Extended x : {-4, -2, 0, 2, 4})
            EXPECT_EQ(InkNear(b.Image(), ColumnOf(x), RowOf(1), 2), 0) << double(x);
        EXPECT_FALSE(MainScale->YfxValue[1].effective);
        ClearInputState();
        ClearDrawCancel();
        Render(b, A);
        EXPECT_FALSE(IsDrawCancelled(false));
        for (Extended x : {-4, -2, 0, 2, 4})
            EXPECT_GT(InkNear(b.Image(), ColumnOf(x), RowOf(2), 1), 0) << double(x);
        EXPECT_EQ(InkNear(b.Image(), ColumnOf(0), RowOf(1), 2), 0);
    }
    EvalHooks().Pressed = saved;
}

// The domain edge of sqrt(x - 0.02) lies nearer to the defined column at x = 0.025, which each
// refinement gives the value at the edge: 50 halvings, then the value at the edge. A stop in a
// halving or in that last evaluation ends the refinement there: no stopped value is written over
// the column, nothing more is evaluated, and the drawing counts as cut short.
TEST_F(ExplicitFunctionsTest, AStoppedRefinementWritesNothing) {
    const auto saved = EvalHooks().Pressed;
    EvalHooks().Pressed = CountedPress;
    SetFunction(1, "sqrt(x-0.02)+Sum(k,1,pressed(1),0)");
    LongCall = 0;
    GetYfxvalue(*MainScale);
    ClearChangeFlags();
    TValue& v = MainScale->YfxValue[1].value.D[ColumnOf(0) + 1];
    for (const int stopped : {3, 51}) {
        SCOPED_TRACE(stopped);
        v = RealValue(0.0707L); // an unrefined sample
        PressedCalls = 0;
        LongCall = stopped;
        ClearDrawCancel();
        QObject target;
        EXPECT_TRUE(TapDuringEvaluation(&target, Qt::Key_Escape, 20, [&] {
            YfxHosei(*MainScale, YfxFunctions[1].equation, MainScale->YfxValue[1].value);
        }));
        EXPECT_TRUE(IsDrawCancelled(false));
        EXPECT_EQ(PressedCalls, stopped);
        EXPECT_TRUE(v.effective);
        EXPECT_EQ(v.value, 0.0707L);
        ClearInputState();
    }
    ClearDrawCancel();
    EvalHooks().Pressed = saved;
}

// sqrt(x - 0.01), whose domain edge lies between two columns: the column nearest the edge
// carries the value at the edge, so the curve reaches the axis; black functions are refined like
// any other.
TEST_F(ExplicitFunctionsTest, DomainEdgeIsRefinedWhateverTheColour) {
    for (TColor colour : {clBlue, clBlack}) {
        SetFunction(1, "sqrt(x-0.01)", colour);
        ViewChanged();
        GetYfxvalue(*MainScale);
        const TAValue& v = MainScale->YfxValue[1].value;
        int first = -1;
        for (int c = 0; c <= Columns && first < 0; ++c)
            if (v.D[c].effective) first = c;
        ASSERT_GE(first, 0);
        // The column at x = 0 (nearer to the edge than x = 0.025) holds sqrt of the edge, about 0.
        EXPECT_EQ(first, ColumnOf(0)) << colour;
        EXPECT_LT(v.D[first].value, 1E-6L) << colour;
        // A second refinement changes nothing.
        const TAValue before = v;
        YfxHosei(*MainScale, YfxFunctions[1].equation, MainScale->YfxValue[1].value);
        for (int c = 0; c <= Columns; ++c)
            EXPECT_EQ(before.D[c].value, v.D[c].value) << c;
    }
}

// sqrt(1 - x^2) ends on both sides at the edge columns; a gap of one column is not an edge.
TEST_F(ExplicitFunctionsTest, BothEndsOfAnIntervalAndSingleGaps) {
    View(-2.013L, 1.987L, -2, 2);
    SetFunction(1, "sqrt(1-x^2)");
    GetYfxvalue(*MainScale);
    const TAValue& v = MainScale->YfxValue[1].value;
    const int l = ColumnOf(-1), r = ColumnOf(1);
    EXPECT_TRUE(v.D[l].effective);
    EXPECT_TRUE(v.D[r].effective);
    EXPECT_LT(v.D[l].value, 1E-6L);
    EXPECT_LT(v.D[r].value, 1E-6L);

    TAValue gap = MainScale->YfxValue[1].value;
    gap.D[200] = EmptyValue(1);
    YfxHosei(*MainScale, YfxFunctions[1].equation, gap);
    EXPECT_FALSE(gap.D[200].effective);
}

// The jump rule on a flagged column, drawn from made-up samples: a step into column 100 (or out
// of it) of so many output pixels, world steps d1 into and d2 out of the column.
TEST_F(ExplicitFunctionsTest, JumpRuleTable) {
    struct Case {
        int magnification;
        Extended d1, d2;
        Extended jump; // output pixels of the step into the column (or out of it)
        bool out;      // the big step is the one out of the column
        std::size_t pieces;
    } cases[] = {
        {1, 60, 1, 11, false, 2},   // 11 px, 60 times the step beyond: pen lifted
        {1, 40, 1, 11, false, 1},   // 40 times only: joined
        {1, 5, -5, 11, false, 2},   // a turn: lifted
        {1, 1000, 1, 10, false, 1}, // 10 px: joined whatever the steps
        {1, 1, 60, 120, true, 2},   // the step out of the column is the jump
        {1, 1, -10, 20, true, 2},   // a turn after the column
        {1, 1, 40, 80, true, 1},
        {2, 60, 1, 15, false, 1}, // magnification 2: the threshold is 20 output pixels
        {2, 60, 1, 22, false, 2},
    };
    constexpr int k = 100;
    for (const Case& t : cases) {
        PrintMagnification = t.magnification;
        const Extended big = t.out ? t.d2 : t.d1;
        const Extended ratio = t.jump / (t.magnification * std::fabs(big)); // screen px per unit
        const Extended half = Rows / 2 / ratio;
        Axis(MainScale->y, 'y', Rows, -half, half);
        TAValue V;
        TAContinue F;
        for (int c = FirstSampleColumn; c <= LastSampleColumn; ++c) {
            const Extended y = c < k ? 0 : c == k ? t.d1 : t.d1 + t.d2;
            V.D[c] = c < 0 || c > Columns ? EmptyValue(1) : RealValue(y - t.d1 / 2);
            F[c] = 0;
        }
        F[k] = PossibleBreak;
        graph.Clear();
        G.Pen.Color = clBlue;
        DrawYfxCurve(*MainScale, G, A, false, false, YfxFunctions[1], V, F);
        EXPECT_EQ(graph.Count(), t.pieces)
            << "d1 " << double(t.d1) << " d2 " << double(t.d2) << " jump " << double(t.jump)
            << " x" << t.magnification;
        for (const auto& r : graph.Records())
            for (const TPoint& p : r.points) EXPECT_EQ(p.x() % t.magnification, 0);
        // A certain break always lifts the pen.
        F[k] = CertainBreak;
        graph.Clear();
        DrawYfxCurve(*MainScale, G, A, false, false, YfxFunctions[1], V, F);
        EXPECT_EQ(graph.Count(), 2u);
    }
}

// A function defined at one column only is one dot in modes 1 and 2; dots mode draws a dot per
// defined column in the view and no line; join mode leaves the first column out.
TEST_F(ExplicitFunctionsTest, DotsAndJoinMode) {
    SetFunction(1, "sqrt(-(x-1)^2)");
    for (std::uint8_t mode : {1, 2}) {
        DrawMode = mode;
        ViewChanged();
        graph.Clear();
        GetYfxvalue(*MainScale);
        DrawYfxGraph(*MainScale, G, A, false, false);
        ASSERT_EQ(graph.Count(), 1u) << int(mode);
        EXPECT_EQ(graph.Records()[0].op, Op::Ellipse);
        const TRect& r = graph.Records()[0].rect;
        EXPECT_EQ((r.Left + r.Right) / 2, ColumnOf(1));
        EXPECT_EQ((r.Top + r.Bottom) / 2, RowOf(0));
    }

    SetFunction(1, "x^2");
    DrawMode = 3;
    ViewChanged();
    graph.Clear();
    GetYfxvalue(*MainScale);
    DrawYfxGraph(*MainScale, G, A, false, false);
    std::size_t inView = 0;
    for (int c = 0; c <= Columns; ++c) {
        const Extended row = MainScale->y.WtoVE(MainScale->YfxValue[1].value.D[c].value);
        inView += row >= 0 && row <= Rows;
    }
    EXPECT_EQ(CountOps(graph, Op::Ellipse), inView);
    EXPECT_EQ(graph.Count(), inView);

    SetFunction(1, "x/2"); // visible at the first column
    ViewChanged();
    GetYfxvalue(*MainScale);
    DrawMode = 2;
    graph.Clear();
    DrawYfxGraph(*MainScale, G, A, false, false);
    ASSERT_EQ(graph.Count(), 1u);
    EXPECT_EQ(graph.Records()[0].points.front().x(), 1);
}

// A curve that leaves the view at the top between two visible parts is two pieces.
TEST_F(ExplicitFunctionsTest, CurveAboveTheViewIsTwoPieces) {
    SetFunction(1, "8-x^2");
    GetYfxvalue(*MainScale);
    DrawYfxGraph(*MainScale, G, A, false, false);
    EXPECT_EQ(graph.Count(), 2u);
}

// The after-image colour list: the colour of every recorded function, white for the others;
// hidden functions leave their entry alone. The after-image canvas gets the shaded colour.
TEST_F(ExplicitFunctionsTest, AfterImageColours) {
    SetFunction(1, "x");
    SetFunction(2, "x+1", clRed);
    SetFunction(3, "x+2", TColor(0x008000));
    YfxFunctions[1].AImage = true;
    YfxFunctions[3].visible = false;
    AImgYfxColors[3] = 123;
    GetYfxvalue(*MainScale);

    CanAImg = true;
    DrawYfxGraph(*MainScale, G, A, false, false);
    EXPECT_EQ(AImgYfxColors[1], clBlue);
    EXPECT_EQ(AImgYfxColors[2], 0xFFFFFF);
    EXPECT_EQ(AImgYfxColors[3], 123);
    ASSERT_EQ(aimage.Count(), 1u); // the white pen of y2 strokes nothing there
    EXPECT_EQ(graph.Count(), 2u);

    CanAImg = false; // after-images off: nothing recorded
    DrawYfxGraph(*MainScale, G, A, false, false);
    EXPECT_EQ(AImgYfxColors[1], 0xFFFFFF);

    // A dot of a function that leaves no after-image is not drawn there either.
    SetFunction(4, "sqrt(-(x-1)^2)");
    YfxFunctions[4].AImage = true;
    ViewChanged();
    GetYfxvalue(*MainScale);
    aimage.Clear();
    DrawYfxGraph(*MainScale, G, A, false, false);
    EXPECT_EQ(CountOps(aimage, Op::Ellipse), 0u);
    YfxFunctions[4].visible = false;

    aimage.Clear();
    graph.Clear();
    DrawYfxGraph(*MainScale, G, A, true, true); // the copy to the after-image layer
    EXPECT_EQ(AImgYfxColors[2], clRed);
    EXPECT_EQ(aimage.Count(), 2u);
    EXPECT_EQ(graph.Count(), 0u);
}

struct Picture {
    const char* text;
    const char* name;
    Extended xlo, xhi, ylo, yhi;
    std::uint8_t kaku = 1; // 2: degrees
};

// A dozen classic functions at two zooms each, written as PNG files.
TEST_F(ExplicitFunctionsTest, ClassicFunctionPictures) {
    const Picture pictures[] = {
        {"x^2", "square", -5, 5, -5, 5},
        {"x^2", "square_far", -503, 497, -500, 500},
        {"1/x", "reciprocal", -5, 5, -5, 5},
        {"1/(x-0.01)", "reciprocal_between", -1, 1, -50, 50},
        {"tan(x)", "tan", -5, 5, -5, 5},
        {"tan(x)", "tan_far", -50, 50, -5, 5},
        {"sqrt(x-0.01)", "sqrt", -5, 5, -5, 5},
        {"sqrt(x-0.01)", "sqrt_near", -0.02L, 0.06L, -0.2L, 0.2L},
        {"int(x)", "int", -5, 5, -5, 5},
        {"int(x)", "int_far", -40.1L, 39.9L, -40, 40},
        {"sin(1/x)", "sin_reciprocal", -1, 1, -1.5L, 1.5L},
        {"sin(1/x)", "sin_reciprocal_near", -0.1L, 0.1L, -1.5L, 1.5L},
        {"x^x", "x_to_x", -1, 3, -1, 5},
        {"x^x", "x_to_x_near", -0.01L, 0.03L, 0.8L, 1.2L},
        {"a*sin(b*x)", "a_sin_bx", -5, 5, -5, 5},
        {"1/(x-a)", "pole_at_a", -5, 5, -5, 5},
        {"tan(x)", "tan_degrees", -350, 350, -5, 5, 2},
        {"sqrt(b^2-x^2)", "half_circle", -5, 5, -5, 5},
        {"x^3-a*x", "cubic", -5, 5, -5, 5},
    };
    Parameters[1].value = 2;
    Parameters[2].value = 3;
    TBitmap b(Columns + 1, Rows + 1);
    for (const Picture& p : pictures) {
        KakuMode = p.kaku;
        View(p.xlo, p.xhi, p.ylo, p.yhi);
        SetFunction(1, p.text);
        YfxFunctions[1].Lwidth = 2;
        Render(b, A);
        Save(b, std::string("yfx_") + p.name + ".png");
    }
}

// The pictures' places that matter: no pixel in the rows near y = 0 of the columns next to a
// pole, the axis pixel reached by sqrt, no stroke between the steps of int.
TEST_F(ExplicitFunctionsTest, PolesDomainEdgesAndSteps) {
    TBitmap b(Columns + 1, Rows + 1);
    struct Pole {
        const char* text;
        std::uint8_t kaku;
        Extended xlo, xhi, pole;
    } poles[] = {
        {"1/x", 1, -5, 5, 0},
        {"1/(x-0.01)", 1, -5, 5, 0.01L},
        {"tan(x)", 1, -5, 5, valuelib::Pi / 2},
        {"tan(x)", 1, -3, 3, -valuelib::Pi / 2},
        {"tan(x)", 2, -360, 360, 90},
        {"tan(x)", 2, -350, 350, -270},
        {"1/(x-1)", 1, -5, 5, 1},
    };
    for (const Pole& p : poles) {
        KakuMode = p.kaku;
        View(p.xlo, p.xhi, -5, 5);
        SetFunction(1, p.text);
        for (std::uint8_t mode : {1, 2}) {
            DrawMode = mode;
            ViewChanged();
            Render(b, A);
            const int c = ColumnOf(p.pole);
            int painted = 0;
            for (int x = c - 1; x <= c + 1; ++x)
                for (int y = RowOf(3); y <= RowOf(-3); ++y) painted += Painted(b.Image(), x, y);
            if (mode == 1) {
                EXPECT_EQ(painted, 0) << p.text << " at " << double(p.pole);
            } else if (std::fmod(double(p.pole / MainScale->x.RatioV), 1) != 0) {
                // Join mode strokes across a pole that lies between two columns.
                EXPECT_GT(painted, 0) << p.text << " at " << double(p.pole);
            }
        }
    }
    DrawMode = 1;
    KakuMode = 1;

    // sqrt(x - 0.01) touches the axis pixel, in colour and in black.
    View(-5, 5, -5, 5);
    for (TColor colour : {clBlue, clBlack}) {
        SetFunction(1, "sqrt(x-0.01)", colour);
        ViewChanged();
        Render(b, A);
        const int row = RowOf(0);
        bool reached = false;
        for (int x = ColumnOf(0) - 1; x <= ColumnOf(0) + 1; ++x)
            reached = reached || Painted(b.Image(), x, row);
        EXPECT_TRUE(reached) << colour;
    }

    // int(x): the jump at x = 1 is not stroked.
    View(-5, 5, -5, 5);
    SetFunction(1, "int(x)");
    Render(b, A);
    for (int x = ColumnOf(1) - 1; x <= ColumnOf(1); ++x)
        for (int y = RowOf(0.9L); y <= RowOf(0.1L); ++y)
            EXPECT_FALSE(Painted(b.Image(), x, y)) << x << "," << y;
    EXPECT_TRUE(Painted(b.Image(), ColumnOf(0.5L), RowOf(0)));
    EXPECT_TRUE(Painted(b.Image(), ColumnOf(1.5L), RowOf(1)));
}

} // namespace
