/*
 * Tests the coordinate scale. They check how InitScale builds the global MainScale from the
 * built-in defaults or from values in the settings store, and how an axis caps its pixel height by
 * the graph window's monitor services. They also cover how AreaSquare evens out the two axes, how
 * a polar point snaps to a ray and a tick, how the ray count steps, and how axis width and tick
 * length follow the UI scale. Several tests change shared globals: change flags, display scale,
 * print magnification, window services and settings. Each test resets those globals at its end so
 * that later tests start from the defaults.
 */
#include "coords/scale.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "platform/settings_store.h"
#include "render/change_tracking.h"
#include "render/module_init.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr Extended pi = std::numbers::pi_v<long double>;

// The range and pixel count are set before SetRatio. The square view's 30 pixels per unit comes
// from 600 pixels over a range of 20.
void SetAxis(ScaleSubT& a, char id, int vhigh, Extended low, Extended high) {
    a.Identity = QChar(id);
    a.VHigh = vhigh;
    a.SetArea(low, high);
    a.SetRatio();
}

// A 600 x 600 view of -10..10 on both axes: tick step 2, 30 pixels per unit.
ScaleT SquareView() {
    ScaleT s;
    SetAxis(s.x, 'x', 600, -10, 10);
    SetAxis(s.y, 'y', 600, -10, 10);
    return s;
}

} // namespace

TEST(CoordinateSystem, InitScaleCreatesMainScaleFromTheConfiguredView) {
    InitScale();
    ASSERT_NE(MainScale, nullptr);
    const ScaleT& s = *MainScale;
    for (const ScaleSubT* a : {&s.x, &s.y}) {
        EXPECT_EQ(a->VHigh, GraphWidth);
        EXPECT_EQ(a->Low, -5);
        EXPECT_EQ(a->High, 5);
        EXPECT_EQ(a->NUmberR, 8);
        EXPECT_EQ(a->Base, 1);
        EXPECT_EQ(a->LInterval, 1);
        EXPECT_TRUE(a->AxesVisible && a->ScaleVisible && a->SvalueVisible && a->ScaleGuideVisible);
        EXPECT_EQ(a->Letter, QString(a->Identity));
        EXPECT_EQ(a->Sletter, QString(a->Identity));
        EXPECT_EQ(a->variableLetter, a->Identity);
    }
    EXPECT_EQ(s.x.Identity, QChar('x'));
    EXPECT_EQ(s.y.Identity, QChar('y'));
    EXPECT_TRUE(s.isSquare());
    EXPECT_FALSE(s.SquareQ);
    EXPECT_EQ(s.ThetaNum, 12);
    EXPECT_EQ(s.FAxisWidth, 1);
    EXPECT_FALSE(IsAllChanged());
}

TEST(CoordinateSystem, ViewSizeIsCappedByTheGraphWindowsMonitor) {
    GraphWindowServices& g = GraphAreaForm();
    g.MonitorWorkAreaHeight = [] { return 500; };
    g.NonClientHeight = [] { return 30; };
    g.PaletteHeight = [] { return 40; };
    g.StatusBarHeight = [] { return 20; };
    ScaleSubT a;
    a.Init(QChar('y'), 0);
    // 500 − 30 − 40 − 20 − 8 leaves 402 pixels for the y axis.
    EXPECT_EQ(a.VHigh, 500 - 30 - 40 - 20 - 8); // the drawing area's border is 8
    // Restoring empty services makes Init fall back to GraphWidth.
    g = GraphWindowServices{};
    a.Init(QChar('y'), 0);
    EXPECT_EQ(a.VHigh, GraphWidth);
}

TEST(CoordinateSystem, AreaSquareGivesEqualScales) {
    ScaleT s;
    SetAxis(s.x, 'x', 600, -10, 10);
    SetAxis(s.y, 'y', 450, -2, 4);
    ClearChangeFlags();
    // x has 30 pixels per unit, so 450 y pixels span 15 units, centred on the old middle 1:
    // −6.5..8.5. With a factor of 0.5 the y span is halved to 7.5.
    s.AreaSquare(1);
    s.y.SetRatio();
    EXPECT_EQ(s.y.Low, -6.5L);
    EXPECT_EQ(s.y.High, 8.5L);
    EXPECT_TRUE(s.isSquare());
    EXPECT_TRUE(IsAllChanged());
    EXPECT_TRUE(IsScaleChanged());
    s.AreaSquare(0.5L);
    s.y.SetRatio();
    EXPECT_EQ(s.y.High - s.y.Low, 7.5L);
    EXPECT_FALSE(s.isSquare());
    // Flags are cleared so the next test does not inherit the changes made here.
    ClearChangeFlags();
}

TEST(CoordinateSystem, PolarSnapToRaysAndTicks) {
    ScaleT s = SquareView();
    Extended mx, my, r1, t1, r0, t0;
    // An angle of 0.55 rad and a radius of 2.4 snap to π/6 and the x tick 2.
    s.MeshPositionPolor(s.x.WtoV(2.4L * std::cos(0.55L)), s.y.WtoV(2.4L * std::sin(0.55L)), mx, my,
                        r1, t1, r0, t0);
    EXPECT_NEAR(double(t0), 0.55, 0.01);
    EXPECT_NEAR(double(r0), 2.4, 0.05);
    // Twelve rays are 30° apart; 0.55 rad is about 31.5°, so it snaps to π/6. The snapped point at
    // radius 2 is then (√3, 1).
    EXPECT_NEAR(double(t1), double(pi / 6), 1e-15);
    EXPECT_EQ(r1, 2);
    EXPECT_NEAR(double(mx), std::sqrt(3.0), 1e-15);
    EXPECT_NEAR(double(my), 1, 1e-15);

    // Rays along the axes are exact.
    s.MeshPositionPolor(s.x.WtoV(-3), s.y.WtoV(1 / 30.0L), mx, my, r1, t1, r0, t0);
    EXPECT_EQ(t1, pi);
    EXPECT_EQ(my, 0);
    EXPECT_EQ(mx, -4);
    // Column 300 is x = 0, so the raw angle t0 is exactly π/2.
    s.MeshPositionPolor(300, s.y.WtoV(2), mx, my, r1, t1, r0, t0);
    EXPECT_EQ(t0, pi / 2);
    EXPECT_EQ(mx, 0);
    EXPECT_EQ(my, 2);
    s.MeshPositionPolor(300, s.y.WtoV(-6), mx, my, r1, t1, r0, t0);
    EXPECT_EQ(t1, -pi / 2);
    EXPECT_EQ(mx, 0);
    EXPECT_EQ(my, -6);
    s.MeshPositionPolor(s.x.WtoV(5), s.y.WtoV(0.02L), mx, my, r1, t1, r0, t0);
    EXPECT_EQ(t1, 0);
    EXPECT_EQ(my, 0);
    EXPECT_EQ(mx, 6); // 5 / 2 = 2.5 rounds away from zero

    // With 4 rays a point at 100° snaps to 90°.
    s.ThetaNum = 4;
    s.MeshPositionPolor(s.x.WtoV(-0.35L), s.y.WtoV(2), mx, my, r1, t1, r0, t0);
    EXPECT_EQ(t1, pi / 2);
}

TEST(CoordinateSystem, RayCountStepsThroughTheTable) {
    ScaleT s;
    struct Case {
        int from, next, previous;
    };
    // 72 is the largest count and stays put. 100, off the table, goes up to 100 and down to 72. 0
    // goes up to 1 and down to 0. Each step sets the scale-changed flag.
    for (const Case& c : {Case{10, 12, 9}, Case{12, 18, 9}, Case{72, 72, 36}, Case{1, 2, 1},
                          Case{100, 100, 72}, Case{0, 1, 0}}) {
        ClearChangeFlags();
        s.ThetaNum = c.from;
        s.NextTnum();
        EXPECT_EQ(s.ThetaNum, c.next) << c.from;
        EXPECT_TRUE(IsScaleChanged());
        ClearChangeFlags();
        s.ThetaNum = c.from;
        s.PreviousTnum();
        EXPECT_EQ(s.ThetaNum, c.previous) << c.from;
        EXPECT_TRUE(IsScaleChanged());
    }
    ClearChangeFlags();
}

TEST(CoordinateSystem, AxisWidthAndTickLengthFollowTheUiScale) {
    ScaleT s;
    struct Case {
        Extended scale;
        int width;
        int magnification;
        int axisWidth, dd;
    };
    // At 1.375 the pen table makes width 1 stay 1 and width 2 stay 2; Scaled(4) is 6 (5.5 to even).
    for (const Case& c : {Case{1, 1, 1, 1, 5}, Case{1, 2, 1, 2, 6}, Case{1, 2, 4, 2, 24},
                          Case{1.375L, 1, 1, 1, 7}, Case{1.375L, 3, 1, 4, 10}}) {
        // Both display scales are set alike, and PrintMagnification multiplies the tick length, as
        // in the 6-to-24 case.
        SetDisplayScale(c.scale, c.scale);
        PrintMagnification = c.magnification;
        s.SetAxiswidth(c.width);
        EXPECT_EQ(s.GetAxiswidth(), c.axisWidth) << double(c.scale) << " " << c.width;
        EXPECT_EQ(s.Dd(), c.dd) << double(c.scale) << " " << c.width;
    }
    // Restore unit scale and magnification for later tests.
    SetDisplayScale(1, 1);
    PrintMagnification = 1;
}

TEST(CoordinateSystem, StartsFromTheStoredViewWindow) {
    SettingsStore& store = Settings();
    store.WriteReal("Option\\ScaleX", "Low", -10);
    store.WriteReal("Option\\ScaleX", "High", 10);
    store.WriteInteger("Option\\ScaleX", "VHigh", 600);
    store.WriteReal("Option\\ScaleY", "Low", -5);
    store.WriteReal("Option\\ScaleY", "High", 5);
    store.WriteInteger("Option\\ScaleY", "VHigh", 600);
    InitScale();
    ScaleT& s = *MainScale;
    EXPECT_EQ(s.x.Low, -10);
    EXPECT_EQ(s.x.High, 10);
    EXPECT_EQ(s.y.Low, -5);
    EXPECT_EQ(s.y.High, 5);
    // x has 600 pixels over 20 units (30 per unit) and y has 600 over 10 (60 per unit), so the
    // stored aspect reads as 0.5.
    EXPECT_EQ(AspectFactor, 0.5L);
    // The first picture keeps the x range and applies the stored aspect.
    s.Init(LImage);
    EXPECT_EQ(s.x.Low, -10);
    EXPECT_EQ(s.x.High, 10);
    EXPECT_NEAR(double(s.y.High - s.y.Low), 10, 1e-12);
    EXPECT_NEAR(double(s.y.Ratio), 60, 1e-12);

    // Without the Option key InitScale goes back to the −5..5 default and an aspect of 1.
    store.DeleteKey("Option");
    InitScale();
    EXPECT_EQ(AspectFactor, 1);
    EXPECT_EQ(MainScale->x.Low, -5);
    ClearChangeFlags();
}
