// Hit tests of the graph: points, circles and lines, the curves of curve-type slots, the interval
// limits, which ways a slot may be dragged, the drag of a point along its curve, and the XOR
// highlights (hover_marks.png next to the test program shows each highlight once).
#include "render/hover_marks.h"
#include "render/interval_hit.h"
#include "render/locus_hit.h"
#include "render/point_drag.h"
#include "render/point_hit.h"

#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/object_lookup.h"
#include "core/segment_records.h"
#include "core/ui_scale.h"
#include "engine/compile_entry.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/input_state.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/recording_services.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int kSize = 400; // the view shows -10..10 on both axes, 20 pixels a unit

// The pixel of world x (or of world y on the other axis) in this view.
constexpr int Px(Extended wx) {
    return static_cast<int>(200 + 20 * wx);
}
constexpr int Py(Extended wy) {
    return static_cast<int>(200 - 20 * wy);
}

class HitTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        SetDisplayScale(1, 1);
        if (!MainScale) MainScale = new ScaleT;
        savedX_ = MainScale->x;
        savedY_ = MainScale->y;
        for (ScaleSubT* a : {&MainScale->x, &MainScale->y}) {
            a->Identity = a == &MainScale->x ? QChar('x') : QChar('y');
            a->VLow = 0;
            a->VHigh = kSize;
            a->AxesVisible = true;
            a->SetArea(-10, 10);
            a->SetRatio();
        }
        MainScale->ScaleOn = false;
        MainScale->Pntvalue = TPntValue{};
        MainConsole().PointRowTop = [this](int i) { return rowTop[i]; };
        MainConsole().TrySetParam = [this](int i, Extended v) {
            setParams.push_back({i, v});
            return true;
        };
        ClearInputState();
    }
    void TearDown() override {
        for (int i = 1; i <= 22; ++i) MainScale->LocusValue[i] = Tlocus{};
        MainScale->Pntvalue = TPntValue{};
        MainScale->ScaleOn = false;
        MainScale->x = savedX_;
        MainScale->y = savedY_;
        Iinterval = Tinterval{};
        YvalueValue = TValue{};
        ClearInputState();
        ClearAllObjects();
        ResetParameters();
    }

    // Slot i of the given value kind at (x, y); r is the radius, or the second line's position.
    static void Slot(int i, std::uint8_t kind, Extended x, Extended y, Extended r = 0) {
        PntFunctions[i].kind = kind;
        PntFunctions[i].visible = true;
        TPointValue& v = MainScale->Pntvalue[i];
        v = TPointValue{};
        v.kind = kind;
        v.pxv = x;
        v.Pyv = y;
        v.Prv = r;
    }
    // Slot i made draggable by the point: constant coordinate formulas and canDrag.
    static void Draggable(int i) {
        TPointFunction& f = PntFunctions[i];
        f.canDrag = true;
        f.px.TextType = QStringLiteral("1");
        f.Py.TextType = QStringLiteral("2");
        ASSERT_TRUE(CompileFormulaText(f.px, i));
        ASSERT_TRUE(CompileFormulaText(f.Py, i));
    }
    // Curve slot i (parametric, parameter t) with a value at its first sample and samples
    // (x, y, t), undefined where y is nullopt.
    static void Curve(int i, const std::vector<std::array<std::optional<Extended>, 3>>& samples) {
        Slot(i, pkPoint, 0, 0);
        PntFunctions[i].kind = pkParametricCurve;
        PntFunctions[i].prmChar = QChar('t');
        Tlocus& L = MainScale->LocusValue[i];
        L.Pdata.assign(samples.size() + 1, TLocusPoint{});
        for (std::size_t k = 0; k < samples.size(); ++k) {
            TLocusPoint& p = L.Pdata[static_cast<std::ptrdiff_t>(k) + 1];
            p.effective = samples[k][1].has_value();
            p.pxv = samples[k][0].value_or(0);
            p.Pyv = samples[k][1].value_or(0);
            p.Pvalue = samples[k][2].value_or(0);
        }
        L.lastPointNo = static_cast<std::int32_t>(samples.size());
    }
    // A curve along y = 0 from x = -5 to 5, sampled every 0.5, with t = x.
    static void LineCurve(int i) {
        std::vector<std::array<std::optional<Extended>, 3>> s;
        for (int k = -10; k <= 10; ++k) s.push_back({k / 2.0L, 0.0L, k / 2.0L});
        Curve(i, s);
    }

    std::array<int, 23> rowTop{};
    std::vector<std::pair<int, Extended>> setParams;
    RecordingServices services;

private:
    ScaleSubT savedX_, savedY_;
};

TEST_F(HitTest, OnpointNoPicksWithinSixteenPixelsAndTheLowerSlotOnTies) {
    Slot(5, pkPoint, 0, 0);
    const struct {
        int dx, dy;
        int expected;
    } cases[] = {{15, 0, 5}, {16, 0, 0}, {0, -15, 5}, {9, 12, 5}, {12, 12, 0}, {0, 0, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(OnpointNo(*MainScale, 200 + c.dx, 200 + c.dy), c.expected) << c.dx << "," << c.dy;

    Slot(3, pkCircle, 0, 0, 2);
    EXPECT_EQ(OnpointNo(*MainScale, 201, 200), 3) << "equal distance: the lower slot";
    Slot(7, pkPoint, 0.25L, 0); // 5 pixels right of the others
    EXPECT_EQ(OnpointNo(*MainScale, 204, 200), 7) << "the nearer slot";
    PntFunctions[7].visible = false;
    Slot(8, pkHorizontalLines, 0, 0, 0.2L);
    EXPECT_EQ(OnpointNo(*MainScale, 204, 200), 3) << "hidden slots and lines do not count";
}

TEST_F(HitTest, OnpointNo2ReachesFartherAndCountsLinesByRowOrColumn) {
    Slot(4, pkPoint, 0, 0);
    Draggable(4);
    Slot(9, pkHorizontalLines, 0, 5, 6);
    Draggable(9);
    Slot(10, pkVerticalLines, -5, 0, -6);
    Draggable(10);
    const struct {
        int sx, sy;
        int expected;
    } cases[] = {
        {222, 200, 4},        // half of 22 squared is below 256
        {223, 200, 0},        //
        {Px(-8), Py(5) + 15, 9},  // a horizontal line by its row, anywhere along it
        {Px(-8), Py(5) - 16, 0},  //
        {Px(-5) - 15, Py(8), 10}, // a vertical line by its column
        {Px(-5) + 16, Py(8), 0},  //
    };
    for (const auto& c : cases) {
        Extended rx = -99, ry = -99;
        EXPECT_EQ(OnpointNo2(*MainScale, c.sx, c.sy, rx, ry, false), c.expected)
            << c.sx << "," << c.sy;
        // The found slot's position; left alone when none.
        if (c.expected == 4) {
            EXPECT_EQ(rx, 0);
            EXPECT_EQ(ry, 0);
        } else if (c.expected == 0) {
            EXPECT_EQ(rx, -99);
            EXPECT_EQ(ry, -99);
        }
    }
}

TEST_F(HitTest, OnpointNo2PrefersTheUpperRowAndKeepsANearTie) {
    for (int i : {2, 6}) {
        Slot(i, pkPoint, 0, 0);
        Draggable(i);
    }
    Extended rx, ry;
    rowTop[2] = 100; // slot 6 stands higher in the panel and is tried later
    rowTop[6] = 40;
    EXPECT_EQ(OnpointNo2(*MainScale, 200, 200, rx, ry, false), 6);
    rowTop[2] = 40;
    rowTop[6] = 100;
    EXPECT_EQ(OnpointNo2(*MainScale, 200, 200, rx, ry, false), 2);
    rowTop[2] = 0; // a hidden row counts as 0: tried last
    EXPECT_EQ(OnpointNo2(*MainScale, 200, 200, rx, ry, false), 2);

    // The later slot wins unless it is more than about 6% farther (squared) than the best.
    rowTop[2] = 100;
    rowTop[6] = 40;
    Slot(2, pkPoint, 0.5L, 0);          // 10 pixels right: 50 halved
    Slot(6, pkPoint, -0.5L, -0.05L);    // 10 left, 1 down: 50.5
    EXPECT_EQ(OnpointNo2(*MainScale, 200, 200, rx, ry, false), 6);
    Slot(6, pkPoint, -0.5L, -0.15L);    // 10 left, 3 down: 54.5
    EXPECT_EQ(OnpointNo2(*MainScale, 200, 200, rx, ry, false), 2);
    EXPECT_EQ((std::pair{rx, ry}), (std::pair<Extended, Extended>{0.5L, 0}));
}

TEST_F(HitTest, OnpointNo2TakesUndraggablePointsAndAxesOnlyForFigures) {
    Slot(1, pkPoint, 3, 3);
    TPointFunction& f = PntFunctions[1];
    f.canDrag = true;
    f.px.TextType = QStringLiteral("a");
    f.Py.TextType = QStringLiteral("b");
    ASSERT_TRUE(CompileFormulaText(f.px, 1));
    ASSERT_TRUE(CompileFormulaText(f.Py, 1));
    Extended rx = 0, ry = 0;
    EXPECT_EQ(OnpointNo2(*MainScale, Px(3), Py(3), rx, ry, false), 0);
    EXPECT_EQ(OnpointNo2(*MainScale, Px(3), Py(3), rx, ry, true), 1);

    EXPECT_EQ(OnpointNo2(*MainScale, Px(6), 216, rx, ry, true), XAxisVertex);
    EXPECT_EQ(OnpointNo2(*MainScale, Px(6), 217, rx, ry, true), 0);
    EXPECT_EQ(OnpointNo2(*MainScale, 210, 210, rx, ry, true), XAxisVertex) << "x axis first";
    EXPECT_EQ(OnpointNo2(*MainScale, 184, Py(6), rx, ry, true), YAxisVertex);
    EXPECT_EQ(OnpointNo2(*MainScale, Px(6), 200, rx, ry, false), 0) << "axes only for figures";
    MainScale->x.AxesVisible = false;
    EXPECT_EQ(OnpointNo2(*MainScale, 210, 210, rx, ry, true), YAxisVertex);
    MainScale->y.AxesVisible = false;
    EXPECT_EQ(OnpointNo2(*MainScale, 210, 210, rx, ry, true), 0);
}

TEST_F(HitTest, OnCircleNoSnapsOntoCirclesPointsAndSecondLines) {
    Slot(2, pkCircle, 0, 0, 5);
    Slot(3, pkHorizontalLines, 0, -9, -7); // lines at y = -9 and y = -7
    Slot(4, pkVerticalLines, -9, 0, -7);   // lines at x = -9 and x = -7
    Slot(5, pkPoint, 7, 7, 3);             // a polar curve's point keeps its radius
    // Pixel (sx, sy) is world ((sx - 200) / 20, (200 - sy) / 20); 16 pixels are 0.8.
    const struct {
        int sx, sy, pno, nearL;
        int expected;
        Extended rx, ry;
    } cases[] = {
        {305, 200, 0, -1, 2, 5, 0},         // 0.25 off the circumference
        {200, 94, 0, -1, 2, 0, 5},          //
        {317, 200, 0, -1, 0, 5.85L, 0},     // 0.85 off: the pointer itself
        {317, 200, 0, 20, 2, 5, 0},         // within a wider distance
        {350, 60, 0, -1, 5, 7, 7},          // a point, as a circle of radius 0
        {340, 120, 0, -1, 0, 7, 4},         // its own radius does not count
        {220, 350, 0, -1, 3, 1, -7},        // a horizontal pair by its second line
        {220, 378, 0, -1, 0, 1, -8.9L},     // not by its first
        {66, 180, 0, -1, 4, -7, 1},         // a vertical pair likewise
        {22, 180, 0, -1, 0, -8.9L, 1},      //
        {200, 200, 0, -1, 0, 0, 0},         // the centre needs the second pass,
        {200, 200, 9, -1, 2, 0, 0},         // made while a point is placed
        {220, 378, 9, -1, 3, 1, -9},        // first lines count there too
        {22, 180, -1, -1, 4, -9, 1},        //
        {305, 200, 2, -1, 0, 5.25L, 0},     // the placed slot itself never
    };
    for (const auto& c : cases) {
        Extended rx = 0, ry = 0;
        EXPECT_EQ(OnCircleNo(*MainScale, c.sx, c.sy, rx, ry, c.pno, c.nearL), c.expected)
            << c.sx << "," << c.sy << " pno " << c.pno;
        EXPECT_NEAR(double(rx), double(c.rx), 1e-9) << c.sx << "," << c.sy;
        EXPECT_NEAR(double(ry), double(c.ry), 1e-9) << c.sx << "," << c.sy;
    }
}

TEST_F(HitTest, OnCircleNoTakesTheOriginOnlyWhenItShows) {
    Slot(22, pkPoint, 0, 0);
    MainScale->Pntvalue[22].PColorNo = 0xFFFFFF;
    Extended rx, ry;
    EXPECT_EQ(OnCircleNo(*MainScale, 203, 200, rx, ry, 0, -1), 0);
    MainScale->Pntvalue[22].PColorNo = 0;
    EXPECT_EQ(OnCircleNo(*MainScale, 203, 200, rx, ry, 0, -1), 22);
    Slot(22, pkCircle, 0, 0, 1);
    MainScale->Pntvalue[22].PColorNo = 0xFFFFFF;
    EXPECT_EQ(OnCircleNo(*MainScale, 223, 200, rx, ry, 0, -1), 22);
}

TEST_F(HitTest, DragableMatrix) {
    const int t = ParamIndexOfLetter(QStringLiteral("t"));
    struct Row {
        const char* what;
        std::uint8_t kind;
        bool canDrag, candragR;
        const char *px, *py, *pr;
        QChar prm;
        bool defined; // the curve parameter is defined by a formula
        std::array<bool, 6> modes; // -1, 1, 2, 3, 4, 5
    };
    const Row rows[] = {
        {"point", pkPoint, true, true, "1", "2", "3", u'\0', false, {1, 1, 1, 1, 0, 0}},
        {"point, x a formula", pkPoint, true, false, "a", "2", "", u'\0', false, {1, 0, 1, 0, 0, 0}},
        {"point, radius only", pkPoint, false, true, "1", "2", "3", u'\0', false, {0, 0, 0, 0, 0, 0}},
        {"circle", pkCircle, true, true, "1", "2", "3", u'\0', false, {1, 1, 1, 1, 0, 1}},
        {"circle, radius only", pkCircle, false, true, "1", "2", "3", u'\0', false, {1, 0, 0, 0, 0, 1}},
        {"circle, radius a formula", pkCircle, false, true, "1", "2", "b", {}, false,
         {0, 0, 0, 0, 0, 0}},
        {"horizontal lines", pkHorizontalLines, true, true, "1", "2", "3", {}, false,
         {1, 0, 1, 0, 0, 1}},
        {"vertical lines", pkVerticalLines, true, false, "1", "2", "3", {}, false,
         {1, 1, 0, 0, 0, 0}},
        {"curve, free parameter", pkParametricCurve, true, false, "", "", "", u't', false,
         {1, 0, 0, 0, 1, 0}},
        {"polar curve, free parameter", pkPolarCurve, true, false, "", "", "", u't', false,
         {1, 0, 0, 0, 1, 0}},
        {"sequence, defined parameter", pkPointSequence, true, false, "", "", "", u't', true,
         {0, 0, 0, 0, 0, 0}},
        {"curve over x", pkParametricCurve, true, false, "", "", "", u'x', false,
         {0, 0, 0, 0, 0, 0}},
        {"curve, not draggable", pkParametricCurve, false, true, "", "", "", u't', false,
         {0, 0, 0, 0, 0, 0}},
    };
    constexpr int modes[] = {-1, 1, 2, 3, 4, 5};
    for (const Row& r : rows) {
        ClearAllObjects();
        ResetParameters();
        TPointFunction& f = PntFunctions[7];
        f.kind = r.kind;
        f.visible = true;
        f.canDrag = r.canDrag;
        f.candragR = r.candragR;
        f.prmChar = r.prm;
        f.px.TextType = QString::fromLatin1(r.px);
        f.Py.TextType = QString::fromLatin1(r.py);
        f.Pr.TextType = QString::fromLatin1(r.pr);
        for (TTarvikfunction* F : {&f.px, &f.Py, &f.Pr})
            if (!F->TextType.isEmpty()) {
                ASSERT_TRUE(CompileFormulaText(*F, 7)) << r.what;
            }
        Parameters[t].Defmode = r.defined;
        for (int m = 0; m < 6; ++m)
            EXPECT_EQ(Dragable(modes[m], 7), r.modes[m]) << r.what << ", mode " << modes[m];
        for (int other : {0, 6, -2}) EXPECT_FALSE(Dragable(other, 7)) << r.what;
        f.visible = false;
        EXPECT_FALSE(Dragable(-1, 7)) << r.what << ", hidden";
    }
    EXPECT_FALSE(Dragable(-1, 0));
    EXPECT_FALSE(Dragable(-1, 23));
}

TEST_F(HitTest, OnCrvNoFindsTheNearestSampleOfCurveSlots) {
    LineCurve(3);
    Curve(4, {{0.0L, 0.5L, 0.0L}, {0.5L, 0.5L, 1.0L}}); // 10 pixels above slot 3's samples
    const struct {
        int sx, sy, nearL;
        int expected;
        Extended rx, ry;
    } cases[] = {
        {203, 210, -1, 3, 0, 0},              // 9 + 100 below 256
        {203, 217, -1, 0, 0.15L, -0.85L},     // 9 + 289: the pointer itself
        {203, 217, 18, 3, 0, 0},
        {212, 193, -1, 4, 0.5L, 0.5L},        // nearer to the other curve
    };
    for (const auto& c : cases) {
        Extended rx = 0, ry = 0;
        EXPECT_EQ(OnCrvNo(*MainScale, c.sx, c.sy, rx, ry, c.nearL), c.expected)
            << c.sx << "," << c.sy;
        EXPECT_NEAR(double(rx), double(c.rx), 1e-9);
        EXPECT_NEAR(double(ry), double(c.ry), 1e-9);
    }
}

TEST_F(HitTest, OnCrvNoIgnoresCurvesWithoutDefinedSamplesAndOtherKinds) {
    // Undefined samples keep coordinates 0: the pointer right there must not hit them.
    Curve(3, {{0.0L, std::nullopt, 0.0L}, {0.0L, std::nullopt, 1.0L}});
    Extended rx, ry;
    EXPECT_EQ(OnCrvNo(*MainScale, 200, 200, rx, ry, -1), 0);
    EXPECT_EQ(SetPostoParam(*MainScale, 3, rx = 200, ry = 200), -1);
    EXPECT_TRUE(setParams.empty());

    // The slot's own kind decides, not its value (a curve's value is a point, kind 1).
    LineCurve(5);
    PntFunctions[5].kind = pkPoint;
    EXPECT_EQ(OnCrvNo(*MainScale, 200, 200, rx, ry, -1), 0);
    EXPECT_EQ(SetPostoParam(*MainScale, 5, rx = 200, ry = 200), -1);
    PntFunctions[5].kind = pkPointSequence;
    EXPECT_EQ(OnCrvNo(*MainScale, 200, 200, rx, ry, -1), 5);
    PntFunctions[5].visible = false;
    EXPECT_EQ(OnCrvNo(*MainScale, 200, 200, rx, ry, -1), 0);
}

TEST_F(HitTest, SetPostoParamInterpolatesOrSnapsToASample) {
    LineCurve(3); // samples every 10 pixels, t = x
    const int t = ParamIndexOfLetter(QStringLiteral("t"));
    struct Case {
        const char* what;
        Extended sx, sy;
        bool ctrl, grid;
        Extended t, nowX;
    };
    // Between samples t = 0 (pixel 200, 9 away squared) and t = 0.5 (pixel 210, 49 away) each
    // sample is weighted by the other's squared distance.
    const Case cases[] = {
        {"between two samples", 203, 200, false, false, 0.5L * 9 / 58, (210.0L * 9 + 200 * 49) / 58},
        {"off the curve", 203, 190, false, false, 0.5L * 109 / 258,
         (210.0L * 109 + 200 * 149) / 258},
        {"with Ctrl", 203, 200, true, false, 0, 200},
        {"with grid snapping", 207, 200, false, true, 0.5L, 210},
        {"on a sample", 210, 200, false, false, 0.5L, 210},
        {"between the first two", 103, 200, false, false, -5 + 0.5L * 9 / 58,
         (110.0L * 9 + 100 * 49) / 58},
        {"beyond the last", 309, 205, false, false, 5, 300},
    };
    for (const Case& c : cases) {
        setParams.clear();
        SetKeyDown(vk::Control, c.ctrl);
        MainScale->ScaleOn = c.grid;
        Extended nx = c.sx, ny = c.sy;
        EXPECT_GE(SetPostoParam(*MainScale, 3, nx, ny), 0) << c.what;
        ASSERT_EQ(setParams.size(), 1u) << c.what;
        EXPECT_EQ(setParams[0].first, t) << c.what;
        EXPECT_NEAR(double(setParams[0].second), double(c.t), 1e-12) << c.what;
        EXPECT_NEAR(double(nx), double(c.nowX), 1e-9) << c.what;
        EXPECT_NEAR(double(ny), 200, 1e-9) << c.what;
    }
}

TEST_F(HitTest, SetPostoParamDoesNotInterpolateAcrossAnUndefinedSample) {
    Curve(3, {{0.0L, 0.0L, 0.0L}, {0.5L, std::nullopt, 1.0L}, {1.0L, 0.0L, 2.0L}});
    Extended nx = 203, ny = 200;
    SetPostoParam(*MainScale, 3, nx, ny);
    ASSERT_EQ(setParams.size(), 1u);
    EXPECT_EQ(setParams[0].second, 0);
    EXPECT_EQ(nx, 200);
}

TEST_F(HitTest, IntervalEndsAreHitWithinFivePixels) {
    Iinterval.Svalue = TValue{1, 1, 0, true}; // column 220
    Iinterval.Evalue = TValue{1, 3, 0, true}; // column 260
    const struct {
        int x;
        bool sDrag, eDrag;
        int expected;
    } cases[] = {{225, true, true, 3},  {226, true, true, 0}, {215, true, false, 3},
                 {220, false, true, 0}, {255, true, true, 4}, {265, false, true, 4},
                 {266, true, true, 0},  {258, true, false, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(OnIntervalEnd(*MainScale, c.x, c.sDrag, c.eDrag), c.expected) << c.x;

    Iinterval.Evalue = TValue{1, 1, 0, true}; // both ends at one column: the lower first
    EXPECT_EQ(OnIntervalEnd(*MainScale, 220, true, true), 3);
    Iinterval.Svalue.effective = false; // an undefined end stands at the value line
    YvalueValue = TValue{1, -2, 0, true};
    EXPECT_EQ(OnIntervalEnd(*MainScale, 160, true, false), 3);
    EXPECT_EQ(OnIntervalEnd(*MainScale, 220, true, false), 0);
    YvalueValue.effective = false;
    EXPECT_EQ(OnIntervalEnd(*MainScale, 160, true, false), 0);
}

TEST_F(HitTest, HighlightsDrawnTwiceLeaveThePictureAsItWas) {
    TBitmap screen(kSize + 1, kSize + 1);
    screen.Fill(clWhite);
    TCanvas& c = screen.Canvas();
    c.Pen.Color = 0x336699; // some picture under the marks
    c.Pen.Width = 3;
    for (int k = 0; k < kSize; k += 37) {
        c.MoveTo(k, 0);
        c.LineTo(kSize - k, kSize);
    }
    int axis = 0;
    GraphAreaForm().PaintBoxCanvas = [&] { return &c; };
    GraphAreaForm().VertexPickAxis = [&] { return axis; };
    c.Pen.Mode = pmXor; // as the graph window sets it for feedback
    c.Pen.Color = 0x123456;
    c.Pen.Width = 2;
    c.Brush = TBrush{0x55AAAA, bsSolid, nullptr};

    Slot(1, pkPoint, -5, 5);
    Slot(2, pkCircle, 5, 5, 2);
    Slot(3, pkHorizontalLines, 0, -3, -2);
    Slot(4, pkVerticalLines, -7, 0, -6);
    const QImage before = screen.Image().copy();
    QImage shown(screen.Image().size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    const struct {
        const char* what;
        std::function<void()> draw;
    } marks[] = {
        {"point", [&] { ShowPoint(*MainScale, 1); }},
        {"circle", [&] { ShowPoint(*MainScale, 2); }},
        {"horizontal line", [&] { ShowPoint(*MainScale, 3); }},
        {"vertical line", [&] { ShowPoint(*MainScale, 4); }},
        {"x axis", [&] { ShowPoint(*MainScale, XAxisVertex); }},
        {"y axis", [&] { ShowPoint(*MainScale, YAxisVertex); }},
        {"mark at a pixel", [&] { ShowPointsub(*MainScale, TPoint{300, 320}); }},
        {"axis while picking vertices",
         [&] {
             axis = YAxisVertex;
             ShowPointsub(*MainScale, TPoint{205, 320});
             axis = 0;
         }},
    };
    for (const auto& m : marks) {
        m.draw();
        EXPECT_NE(screen.Image(), before) << m.what << " draws nothing";
        EXPECT_EQ(c.Pen.Color, 0x123456) << m.what;
        EXPECT_EQ(c.Pen.Width, 2) << m.what;
        // Keep what the mark changed, for the picture.
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                if (screen.Image().pixel(x, y) != before.pixel(x, y))
                    shown.setPixel(x, y, screen.Image().pixel(x, y));
        m.draw();
        EXPECT_EQ(screen.Image(), before) << m.what << " drawn twice";
    }
    for (const auto& nothing : std::initializer_list<std::function<void()>>{
             [&] { ShowPoint(*MainScale, 6); }, [&] { ShowPoint(*MainScale, 0); },
             [&] { ShowPoint(*MainScale, 23); },
             [&] { ShowPointsub(*MainScale, TPoint{-100, -100}); }}) {
        nothing();
        EXPECT_EQ(screen.Image(), before);
    }
    const QDir dir(QCoreApplication::applicationDirPath());
    EXPECT_TRUE(shown.save(dir.filePath(QStringLiteral("hover_marks.png"))));
}

} // namespace
