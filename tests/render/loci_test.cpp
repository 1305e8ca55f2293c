// Loci: the sample lists of curves and point sequences, the agreement of the column and
// pointwise samplers, the choice of curves to re-sample, the drawing with breaks, clipping,
// fills and marks, after-images, trace steps, and a sheet of classic curves (loci_curves.png
// next to the test program).
#include "render/loci.h"

#include "coords/scale.h"
#include "coords/view_coord.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/palette.h"
#include "core/value_modes.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"
#include "platform/bitmap.h"
#include "platform/metafile.h"
#include "render/change_tracking.h"
#include "render/locus_sampling.h"
#include "render/point_values.h"
#include "tests/engine/engine_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 400; // the view shows -10..10 on both axes, 20 pixels a unit
constexpr TColor Red = 0x0000FF, Blue = 0xFF0000, Green = 0x00A000;

// A curve as the point dialog defines it: kind, point formula, radius formula (polar curves),
// the parameter's bounds, step and letter.
struct CurveSpec {
    std::uint8_t kind;
    const char* pv;
    const char* pr;
    const char* low;
    const char* high;
    Extended step;
    char prm;
};

class LociTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        SetStandardPalette();
        if (!MainScale) MainScale = new ScaleT;
        savedX_ = MainScale->x;
        savedY_ = MainScale->y;
        for (ScaleSubT* a : {&MainScale->x, &MainScale->y}) {
            a->Identity = a == &MainScale->x ? QChar('x') : QChar('y');
            a->variableLetter = a->Identity;
            a->VLow = 0;
            a->VHigh = kSize;
            a->SetArea(-10, 10);
            a->SetRatio();
        }
        MainScale->SetXvalue();
        PrintMagnification = 1;
        circleMode = 1;
        CanAImg = false;
        AimgOfPaint = false;
        ComplexMode = false;
        KakuMode = 1;
        g.SetSize(kSize, kSize);
        g.Fill(clWhite);
        a.SetSize(kSize, kSize);
        a.Fill(clWhite);
    }
    void TearDown() override {
        ClearAllObjects();
        ResetParameters();
        for (int i = 1; i <= MaxPoints; ++i) MainScale->LocusValue[i] = Tlocus{};
        MainScale->Pntvalue = TPntValue{};
        MainScale->BPntValue = TPntValue{};
        MainScale->x = savedX_;
        MainScale->y = savedY_;
        MainScale->SetXvalue();
        circleMode = 1;
        CanAImg = false;
        AimgOfPaint = false;
        ComplexMode = false;
        ClearChangeFlags();
    }

    static void Compile(TTarvikfunction& F, const QString& text, int kind) {
        F.TextType = text;
        if (text.isEmpty()) return;
        ASSERT_TRUE(CompileFormulaText(F, kind)) << text.toStdString();
    }

    // Slot i as a curve of the given kind: its point formula, the parameter's bounds and step,
    // and for a polar curve its radius formula. Blue curve, red marks, no fill.
    static TPointFunction& Curve(int i, std::uint8_t kind, const char* pv, const char* low,
                                 const char* high, Extended step, QChar prm = QChar('t'),
                                 const char* pr = "") {
        TPointFunction& p = PntFunctions[i];
        p.kind = kind;
        p.visible = true;
        p.prmChar = prm;
        p.prmD = step;
        Compile(p.pV, QString::fromUtf8(pv), i);
        if (kind != pkPolarCurve) {
            SyncPointFunctionText(p, false);
            Compile(p.px, p.px.TextType, i);
            Compile(p.Py, p.Py.TextType, i);
        }
        Compile(p.Pr, QString::fromUtf8(pr), i);
        Compile(p.prmLowStr, QString::fromUtf8(low), KindExpression);
        Compile(p.PrmHighStr, QString::fromUtf8(high), KindExpression);
        p.RcolorNo = Blue;
        p.PColorNo = Red;
        p.DcolorNo = 0xFFFFFF;
        p.RWidth = 1;
        p.PWidth = 3;
        p.Lstyle = 1;
        MainScale->Pntvalue[i].PWidth = 3;
        return p;
    }

    static TPointFunction& Curve(int i, const CurveSpec& c) {
        return Curve(i, c.kind, c.pv, c.low, c.high, c.step, QChar(c.prm), c.pr);
    }

    static const Tlocus& Locus(int i) { return MainScale->LocusValue[i]; }

    static std::vector<Extended> ParameterValues(int i) {
        std::vector<Extended> v;
        for (int k = 1; k <= Locus(i).lastPointNo; ++k) v.push_back(Locus(i).Pdata[k].Pvalue);
        return v;
    }

    void Draw(bool aImageOn = false, bool aImageOnly = false) {
        DrawLocusEquation(*MainScale, g.Canvas(), a.Canvas(), aImageOn, aImageOnly);
    }

    static TColor At(TBitmap& b, Extended x, Extended y) {
        return b.Canvas().GetPixel(MainScale->x.WtoV(x), MainScale->y.WtoV(y));
    }

    static bool InkNear(TBitmap& b, Extended x, Extended y, TColor c) {
        const int px = MainScale->x.WtoV(x), py = MainScale->y.WtoV(y);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (b.Canvas().GetPixel(px + dx, py + dy) == c) return true;
        return false;
    }

    static int Count(const TBitmap& b, TColor c) {
        int n = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                n += (b.Image().pixel(x, y) & 0xFFFFFF) == (ColorToRgb32(c) & 0xFFFFFF);
        return n;
    }

    static void Save(const TBitmap& b, const char* name) {
        const QDir dir(QCoreApplication::applicationDirPath());
        ASSERT_TRUE(b.Image().save(dir.filePath(QString::fromLatin1(name))));
    }

    TBitmap g, a;

private:
    ScaleSubT savedX_, savedY_;
};

TEST_F(LociTest, TheParameterRunsInStepsAndEndsAtTheUpperBound) {
    struct Row {
        const char* low;
        const char* high;
        Extended step;
        std::vector<Extended> expected;
    };
    const Row rows[] = {
        {"0", "1", 0.3L, {0, 0.3L, 0.3L + 0.3L, 0.3L + 0.3L + 0.3L, 1}},
        {"0", "1", 1, {0, 1}},
        {"-1", "0.5", 2, {-1, 0.5}},
        // A step that no longer moves a huge start: the start, then the upper bound, at once.
        {"10^30", "2*10^30", 1, {1E30L, 2E30L}},
        {"1", "1", 0.1L, {}},        // empty range
        {"2", "1", 0.1L, {}},        // bounds in the wrong order
        {"0", "1", 0, {}},           // no step
        {"0", "1", -0.1L, {}},       // negative step
        {"0", "1", NAN, {}},         // a step that is no number
        {"sqrt(-1)", "1", 0.1L, {}}, // undefined bound
    };
    for (bool pointwise : {false, true}) {
        for (const Row& r : rows) {
            Curve(1, pkParametricCurve, "(t, 2t)", r.low, r.high, r.step);
            SampleLocus(*MainScale, 1, pointwise);
            const std::string what = std::string(r.low) + ".." + r.high + (pointwise ? " pw" : "");
            ASSERT_EQ(ParameterValues(1), r.expected) << what;
            for (int k = 1; k <= Locus(1).lastPointNo; ++k) {
                const TLocusPoint& s = Locus(1).Pdata[k];
                EXPECT_TRUE(s.effective) << what;
                EXPECT_EQ(s.pxv, s.Pvalue) << what;
                EXPECT_EQ(s.Pyv, 2 * s.Pvalue) << what;
            }
        }
        // The evaluated bounds are kept with the point's value.
        EXPECT_TRUE(MainScale->Pntvalue[1].prmHigh.effective);
        EXPECT_EQ(MainScale->Pntvalue[1].prmHigh.value, 1);
        EXPECT_FALSE(MainScale->Pntvalue[1].prmLow.effective);
    }
}

TEST_F(LociTest, OnlyParametersAToKAreCurveParameters) {
    // x and y, and letters that name no parameter, give an empty curve in both samplers.
    for (QChar c : {QChar('x'), QChar('y'), QChar('Z')}) {
        for (bool pointwise : {false, true}) {
            Curve(1, pkParametricCurve, "(1, 2)", "0", "1", 0.5L, c);
            SampleLocus(*MainScale, 1, pointwise);
            EXPECT_EQ(Locus(1).lastPointNo, 0) << c.toLatin1() << pointwise;
        }
    }
    Curve(1, pkParametricCurve, "(k, 1)", "0", "1", 0.5L, QChar('k'));
    SampleLocus(*MainScale, 1, false);
    EXPECT_EQ(ParameterValues(1), (std::vector<Extended>{0, 0.5L, 1}));
    EXPECT_EQ(Locus(1).prmid, 14);
}

TEST_F(LociTest, ALocusHoldsAtMost5000SamplesAndStopsThere) {
    for (bool pointwise : {false, true}) {
        Curve(1, pkParametricCurve, "(t, 1)", "0", "10^9", 1);
        SampleLocus(*MainScale, 1, pointwise);
        const Tlocus& L = Locus(1);
        ASSERT_EQ(L.lastPointNo, MaxLocusPoints);
        EXPECT_EQ(L.Pdata[MaxLocusPoints].Pvalue, MaxLocusPoints - 1);
        EXPECT_GE(L.Pdata.size(), std::size_t(MaxLocusPoints + 1));
        EXPECT_EQ(L.Pdata.size() % 500, 0u);
        EXPECT_EQ(L.continue_.size(), L.Pdata.size());
        // A full locus takes no more samples.
        AppendLocusPoint(MainScale->LocusValue[1], 0, 0, true, 0, -1);
        EXPECT_EQ(L.lastPointNo, MaxLocusPoints);
    }
    // A range that fits exactly still ends at its upper bound.
    Curve(1, pkParametricCurve, "(t, 1)", "1", "5000", 1);
    SampleLocus(*MainScale, 1, false);
    ASSERT_EQ(Locus(1).lastPointNo, MaxLocusPoints);
    EXPECT_EQ(Locus(1).Pdata[MaxLocusPoints].Pvalue, 5000);
}

// The same curves sampled by both samplers give the same samples.
TEST_F(LociTest, ColumnAndPointwiseSamplersAgree) {
    UserFunctions[1].TextType = QStringLiteral("x^2-1");
    ASSERT_TRUE(CompileFormulaText(UserFunctions[1], KindUserFunction));
    Parameters[1].value = 2; // a
    TPointFunction& P = PntFunctions[2];
    P.kind = pkPoint;
    P.visible = true;
    Compile(P.px, QStringLiteral("3"), 2);
    Compile(P.Py, QStringLiteral("-1"), 2);
    SyncPointFunctionText(P, true);
    Compile(P.pV, P.pV.TextType, 2);
    GetPntValue(*MainScale);

    struct Row {
        CurveSpec c;
        std::uint8_t circle;
        bool complex = false;
    };
    const Row rows[] = {
        {{pkParametricCurve, "(cos(3t)cos(t), cos(3t)sin(t))", "", "0", "2Pi", 0.01L, 't'}, 1},
        {{pkParametricCurve, "(sin(3t), sin(4t))", "", "0", "2Pi", 0.02L, 't'}, 1},
        {{pkPolarCurve, "(r cos@, r sin@)", "@/3", "0", "6Pi", 0.05L, '@'}, 1},
        {{pkPolarCurve, "(r cos@, r sin@)", "cos(2@)", "0", "2Pi", 0.05L, '@'}, 2},
        {{pkParametricCurve, "(t-sin(t), 1-cos(t))", "", "-10", "10", 0.1L, 't'}, 1},
        {{pkPointSequence, "(n, 1/n)", "", "1", "12", 1, 'n'}, 1},
        {{pkPointSequence, "(k, k mod 3)", "", "0", "20", 1, 'k'}, 1},
        {{pkParametricCurve, "(a cos(s), sin(s))", "", "-Pi", "Pi", 0.1L, 's'}, 1},
        {{pkParametricCurve, "(t, f(t))", "", "-2", "2", 0.25L, 't'}, 1},
        {{pkParametricCurve, "(Q.x+cos(t), Q.y+sin(t))", "", "0", "6", 0.5L, 't'}, 1},
        {{pkParametricCurve, "(t, tan(t))", "", "-3", "3", 0.05L, 't'}, 1},
        {{pkParametricCurve, "(t, sqrt(t))", "", "-2", "2", 0.1L, 't'}, 1},
        {{pkParametricCurve, "exp(i t)", "", "0", "3", 0.1L, 't'}, 1, true},
        {{pkParametricCurve, "(t, Sum(m,1,3,t^m))", "", "-1", "1", 0.1L, 't'}, 1},
        {{pkParametricCurve, "centerPos+(t,0)", "", "0", "1", 0.5L, 't'}, 1},
    };
    for (const Row& row : rows) {
        const CurveSpec& r = row.c;
        circleMode = row.circle;
        ComplexMode = row.complex;
        Curve(1, r);
        SampleLocus(*MainScale, 1, false);
        const Tlocus columns = Locus(1);
        SampleLocus(*MainScale, 1, true);
        const Tlocus& points = Locus(1);
        ASSERT_EQ(columns.lastPointNo, points.lastPointNo) << r.pv;
        ASSERT_GT(columns.lastPointNo, 1) << r.pv;
        int defined = 0;
        for (int k = 1; k <= points.lastPointNo; ++k) {
            const TLocusPoint& c = columns.Pdata[k];
            const TLocusPoint& p = points.Pdata[k];
            ASSERT_EQ(c.effective, p.effective) << r.pv << " at " << double(p.Pvalue);
            EXPECT_EQ(c.Pvalue, p.Pvalue) << r.pv;
            if (!p.effective) continue;
            ++defined;
            EXPECT_NEAR(double(c.pxv), double(p.pxv), 1e-12) << r.pv << " at " << double(p.Pvalue);
            EXPECT_NEAR(double(c.Pyv), double(p.Pyv), 1e-12) << r.pv << " at " << double(p.Pvalue);
        }
        EXPECT_GT(defined, 1) << r.pv;
    }
    // A negative radius is not drawn when circleMode forbids it: cos 2θ < 0 near θ = π/2.
    circleMode = 2;
    Curve(1, pkPolarCurve, "(r cos@, r sin@)", "0", "2Pi", 0.05L, QChar('@'), "cos(2@)");
    SampleLocus(*MainScale, 1, false);
    for (int k = 1; k <= Locus(1).lastPointNo; ++k) {
        const TLocusPoint& s = Locus(1).Pdata[k];
        EXPECT_EQ(s.effective, std::cos(2 * double(s.Pvalue)) >= 0) << double(s.Pvalue);
    }
    // The column sampler leaves the view alone.
    EXPECT_EQ(MainScale->x.VHigh, kSize);
}

TEST_F(LociTest, ChangedCurvesAreResampledAndPointwiseWhereBoundsVary) {
    // The bound of Sum varies with t: only the pointwise sampler sees it.
    Curve(1, pkParametricCurve, "(t, Sum(m,1,t,1))", "1", "5", 1);
    Curve(2, pkParametricCurve, "(t, 1)", "0", "1", 0.5L);
    Curve(3, pkParametricCurve, "(t, areasize(0))", "0", "1", 0.5L);
    EXPECT_TRUE(NeedsPointwiseSampling(PntFunctions[1]));
    EXPECT_FALSE(NeedsPointwiseSampling(PntFunctions[2]));
    // A curve given by its combined formula alone is judged by that formula.
    TPointFunction combined;
    combined.kind = pkParametricCurve;
    Compile(combined.pV, QStringLiteral("(t, Sum(m,1,t,1))"), 4);
    EXPECT_TRUE(NeedsPointwiseSampling(combined));

    MarkNamesChanged(std::u16string(1, PointTokenCodes[1]));
    getLocusValue(*MainScale, false, false);
    ASSERT_EQ(Locus(1).lastPointNo, 5);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(Locus(1).Pdata[k].Pyv, k);
    EXPECT_EQ(Locus(2).lastPointNo, 0); // not changed, not sampled
    EXPECT_EQ(Locus(3).lastPointNo, 0);

    // A change of the view alone re-samples the curves that read the view.
    ClearChangeFlags();
    getLocusValue(*MainScale, true, false);
    EXPECT_EQ(Locus(2).lastPointNo, 0);
    EXPECT_EQ(Locus(3).lastPointNo, 3);

    // A slot that stops being a curve loses its samples.
    ClearChangeFlags();
    PntFunctions[1].kind = pkPoint;
    MarkNamesChanged(std::u16string(1, PointTokenCodes[1]));
    getLocusValue(*MainScale, false, false);
    EXPECT_EQ(Locus(1).lastPointNo, 0);

    // The pointwise sweep gives the parameter table back as it found it.
    Parameters[10].value = 7;
    Curve(1, pkParametricCurve, "(t, Sum(m,1,t,1))", "1", "5", 1);
    SampleLocus(*MainScale, 1, true);
    EXPECT_EQ(Parameters[10].value, 7);
}

TEST_F(LociTest, CurvesBreakWhereUndefinedOrCertainlyDiscontinuous) {
    // 1/t jumps between t = -0.2 and 0.1; the curve's two branches stay apart, while the
    // points of a sequence are joined whatever lies between them.
    for (std::uint8_t kind : {pkParametricCurve, pkPointSequence}) {
        g.Fill(clWhite);
        Curve(1, kind, "(t, 1/t)", "-8", "8", 0.3L).PColorNo = 0xFFFFFF;
        MarkNamesChanged(std::u16string(1, PointTokenCodes[1]));
        getLocusValue(*MainScale, false, false);
        Draw();
        EXPECT_EQ(At(g, 1, 1), Blue);
        EXPECT_EQ(At(g, -1, -1), Blue);
        bool jump = false;
        for (int y = -4; y <= 9; ++y) jump = jump || InkNear(g, -0.1L, y, Blue);
        EXPECT_EQ(jump, kind == pkPointSequence);
    }

    // An undefined stretch leaves a gap: sqrt(4 - t^2) exists only for |t| <= 2.
    g.Fill(clWhite);
    Curve(1, pkParametricCurve, "(t, sqrt(4-t^2)-5)", "-6", "6", 0.5L);
    MarkNamesChanged(std::u16string(1, PointTokenCodes[1]));
    getLocusValue(*MainScale, false, false);
    Draw();
    EXPECT_TRUE(InkNear(g, 0, -3, Blue));
    EXPECT_FALSE(InkNear(g, -4, -5, Blue));
    EXPECT_FALSE(InkNear(g, 4, -5, Blue));
}

TEST_F(LociTest, StepsToFarSamplesAreClippedNotBent) {
    // A straight line through far samples: y = x / 2 from (-1E9, -5E8) to (1E9, 5E8). Clamping
    // both ends to the pixel limits would bend it onto y = x.
    Curve(1, pkParametricCurve, "(10^9 t, 5*10^8 t)", "-1", "1", 2);
    // Leaving the view upwards and coming back: both steps reach the top edge.
    Curve(2, pkParametricCurve, "(4t+2, 10^30(1-t^2)-5)", "-1", "1", 1);
    Curve(3, pkPointSequence, "(t, 10^2000 t)", "-1", "1", 1);
    MarkNamesChanged(std::u16string{PointTokenCodes[1], PointTokenCodes[2], PointTokenCodes[3]});
    getLocusValue(*MainScale, false, false);
    Draw();
    EXPECT_TRUE(InkNear(g, 8, 4, Blue));
    EXPECT_TRUE(InkNear(g, -8, -4, Blue));
    EXPECT_FALSE(InkNear(g, 8, 8, Blue));
    for (Extended y : {-4.0L, 0.0L, 5.0L, 9.9L}) {
        EXPECT_TRUE(InkNear(g, -2, y, Blue)) << double(y);
        EXPECT_TRUE(InkNear(g, 6, y, Blue)) << double(y);
    }
    // Every coordinate that reaches a canvas stays within the pixel limit.
    TMetafile rec;
    TMetafileCanvas m(rec);
    DrawLocusEquation(*MainScale, m, m, true, false);
    for (const auto& r : rec.Records())
        for (const TPoint& p : r.points) {
            EXPECT_LE(std::abs(p.x()), 2 * ViewCoordLimit());
            EXPECT_LE(std::abs(p.y()), 2 * ViewCoordLimit());
        }
}

TEST_F(LociTest, FillsCloseTowardsTheOriginEvenAtFullCapacity) {
    // 5000 samples of the line y = x/2 + 3 from x = -5 to 5, filled: the closing points lie
    // beyond the samples.
    TPointFunction& p = Curve(1, pkParametricCurve, "(t/500-5, t/1000+0.5)", "0", "4999", 1);
    p.DcolorNo = Green;
    p.PtnNo = 1;
    struct Row {
        std::uint8_t fig;
        Extended inX, inY, outX, outY;
    };
    const Row rows[] = {
        {2, 1, 1, 1, 4},     // down to the x axis
        {3, -1, 1.5L, 1, 1}, // across to the y axis: left below the line, right above it
        {1, 0, 1, -4, 0.2L}, // to the origin: a triangle
    };
    MarkNamesChanged(std::u16string(1, PointTokenCodes[1]));
    getLocusValue(*MainScale, false, false);
    ASSERT_EQ(Locus(1).lastPointNo, MaxLocusPoints);
    for (const Row& r : rows) {
        g.Fill(clWhite);
        p.FigType = r.fig;
        Draw();
        EXPECT_EQ(At(g, r.inX, r.inY), Green) << int(r.fig);
        EXPECT_EQ(At(g, r.outX, r.outY), clWhite) << int(r.fig);
        // The stroke over the fill: only the stroke takes out the green channel.
        EXPECT_EQ(At(g, 2, 4) & 0x00FF00, 0u) << int(r.fig);
    }
}

TEST_F(LociTest, PointSequencesShowFilledOrHollowMarks) {
    TPointFunction& p = Curve(1, pkPointSequence, "(n, n/2)", "-6", "6", 3, QChar('n'));
    p.Lstyle = 0; // marks only
    MarkNamesChanged(std::u16string(1, PointTokenCodes[1]));
    getLocusValue(*MainScale, false, false);
    Draw();
    for (int n : {-6, -3, 0, 3, 6}) EXPECT_EQ(At(g, n, n / 2.0L), Red) << n;
    EXPECT_EQ(Count(g, Blue), 0);
    // Hollow: white inside with a red rim.
    g.Fill(clWhite);
    p.PStyle = 1;
    Draw();
    for (int n : {-6, 0, 6}) {
        EXPECT_EQ(At(g, n, n / 2.0L), clWhite) << n;
        EXPECT_TRUE(InkNear(g, n + 0.15L, n / 2.0L, Red)) << n;
    }
    // A white mark colour draws no marks.
    g.Fill(clWhite);
    p.PColorNo = 0xFFFFFF;
    Draw();
    EXPECT_EQ(Count(g, Red), 0);
}

TEST_F(LociTest, AfterImagesAndHiddenCurves) {
    CanAImg = true;
    TPointFunction& p = Curve(1, pkPointSequence, "(t, 0)", "-5", "5", 5);
    p.DcolorNo = Green;
    MarkNamesChanged(std::u16string(1, PointTokenCodes[1]));
    getLocusValue(*MainScale, false, false);
    // No after-image flag: only the graph, and the lists say "not recorded".
    Draw();
    EXPECT_EQ(At(g, 2.5L, 0), Blue);
    EXPECT_EQ(Count(a, AfterImageColor(Blue)), 0);
    EXPECT_EQ(AImgPntColors[1], 0xFFFFFF);
    // The curve's after-image, without its marks.
    p.RAImage = true;
    Draw();
    EXPECT_EQ(At(a, 2.5L, 0), AfterImageColor(Blue));
    EXPECT_EQ(At(a, 0, 0), AfterImageColor(Blue));
    EXPECT_EQ(AImgPntColors[1], Blue);
    EXPECT_EQ(AImgPntDColors[1], Green);
    // Recording everything into the after-image layer only: marks too, the graph untouched.
    g.Fill(clWhite);
    a.Fill(clWhite);
    p.RAImage = false;
    Draw(true, true);
    EXPECT_EQ(Count(g, clWhite), kSize * kSize);
    EXPECT_EQ(At(a, 0, 0), AfterImageColor(Red) & AfterImageColor(Blue));
    // A hidden curve is not drawn but its after-image colours are still listed.
    g.Fill(clWhite);
    p.visible = false;
    p.RAImage = true;
    Draw();
    EXPECT_EQ(Count(g, clWhite), kSize * kSize);
    EXPECT_EQ(AImgPntColors[1], Blue);
    EXPECT_EQ(AImgPntColors[2], 0xFFFFFF); // not a curve
}

TEST_F(LociTest, TraceStepsJoinThePreviousAndCurrentPositions) {
    TPntValue before{}, now{};
    auto point = [](TPointValue& v, Extended x, Extended y, std::uint8_t lw) {
        v.kind = pkPoint;
        v.pxv = x;
        v.Pyv = y;
        v.PColorNo = Red;
        v.Lwidth = lw;
    };
    for (int i : {1, 2, 3, 4}) PntFunctions[i].visible = true;
    point(before[1], -5, 5, 1);
    point(now[1], 5, 5, 1); // a parameter step: a trace
    point(before[2], -5, 0, 1);
    point(now[2], 5, 0, 255); // no parameter step in this redraw
    point(before[3], -5, -5, 0);
    point(now[3], 5, -5, 0); // no trace width
    point(before[4], -5, -8, 1);
    point(now[4], 5, -8, 1);
    PntFunctions[4].visible = false; // hidden
    DrawLocus(*MainScale, g.Canvas(), a.Canvas(), before, now, false);
    for (TBitmap* b : {&g, &a}) {
        EXPECT_EQ(At(*b, 0, 5), AfterImageColor(Red));
        EXPECT_EQ(At(*b, -4, 5), AfterImageColor(Red));
        for (int y : {0, -5, -8}) EXPECT_EQ(At(*b, 0, y), clWhite) << y;
    }
    // Far positions stay within the pixel limits and still give the visible part.
    g.Fill(clWhite);
    a.Fill(clWhite);
    point(before[1], -1E30L, 0.0L, 1);
    point(now[1], 1E30L, 2.0L, 1);
    DrawLocus(*MainScale, g.Canvas(), a.Canvas(), before, now, true);
    EXPECT_EQ(Count(g, clWhite), kSize * kSize);
    EXPECT_TRUE(InkNear(a, 0, 1, AfterImageColor(Red)));
}

TEST_F(LociTest, ClassicCurvesToPng) {
    struct Row {
        TColor colour;
        std::uint8_t fig;
        TColor fill;
        CurveSpec c;
    };
    constexpr TColor None = 0xFFFFFF;
    const Row rows[] = {
        // A rose of three petals in the upper left.
        {Red,
         0,
         None,
         {pkParametricCurve, "(4cos(3t)cos(t)-5, 4cos(3t)sin(t)+5)", "", "0", "Pi", 0.01L, 't'}},
        // A polar rose of four petals, filled towards the origin, in the middle.
        {0x800080,
         1,
         0xFFE0FF,
         {pkPolarCurve, "(r cos@, r sin@)", "3sin(2@)", "0", "2Pi", 0.02L, '@'}},
        // A Lissajous figure in the upper right.
        {Blue,
         0,
         None,
         {pkParametricCurve, "(3sin(3t)+5, 3sin(4t)+5)", "", "0", "2Pi", 0.01L, 't'}},
        // An Archimedean spiral in the lower left.
        {Green,
         0,
         None,
         {pkParametricCurve, "(t cos(t)/5-5, t sin(t)/5-5)", "", "0", "6Pi", 0.05L, 't'}},
        // A cycloid along the bottom.
        {0x0080FF,
         0,
         None,
         {pkParametricCurve, "((t-sin(t))/2, 1-cos(t)-9)", "", "-20", "20", 0.05L, 't'}},
        // A sequence converging to 0 in the lower right, with hollow marks.
        {0x808080, 0, None, {pkPointSequence, "(n/2+1, 4(-0.8)^n-4)", "", "1", "16", 1, 'n'}},
    };
    int i = 1;
    for (const Row& r : rows) {
        TPointFunction& p = Curve(i, r.c);
        p.RcolorNo = r.colour;
        p.FigType = r.fig;
        p.DcolorNo = r.fill;
        p.PtnNo = 1;
        p.RWidth = 2;
        p.PStyle = r.c.kind == pkPointSequence ? 1 : 0;
        MarkNamesChanged(std::u16string(1, PointTokenCodes[i]));
        ++i;
    }
    getLocusValue(*MainScale, false, false);
    Draw();
    Save(g, "loci_curves.png");
    for (int k = 1; k < i; ++k) EXPECT_GT(Locus(k).lastPointNo, 10) << k;
    EXPECT_TRUE(InkNear(g, -5 + 4, 5, Red));  // the rose's petal along the x axis
    EXPECT_TRUE(InkNear(g, 5, 5, Blue));      // the Lissajous figure's centre
    EXPECT_TRUE(InkNear(g, 0, -9, 0x0080FF)); // the cycloid's cusp
}

} // namespace
