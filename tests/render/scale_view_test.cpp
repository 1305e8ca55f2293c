/*
 * Tests how ScaleT fits its view window: SetArea and SetAreaplus on the whole scale, their effect
 * on each axis's Low, High and Ratio, the change flags and repaint calls they raise, and the
 * values derived from the view, such as column x values and Init. Each test builds a fresh scale
 * with MakeScale and sets the global AreaRectify switch through an Options guard. The guard's
 * destructor restores AreaRectify, AspectFactor and the change flags, so every test starts from
 * the same globals. Several cases run with rectify both off and on to show which results do not
 * depend on it.
 */
#include "coords/scale.h"
#include "core/document_options.h"
#include "core/start_globals.h"
#include "engine/token_codes.h"
#include "render/change_tracking.h"
#include "tests/support/recording_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// A coordinate system of vx x vy pixels showing -10..10 on both axes (before any SetArea).
std::unique_ptr<ScaleT> MakeScale(int vx, int vy) {
    // VHigh is set before SetRatio so the ratio comes from the pixel width: 600 pixels over 20
    // units gives 30 pixels a unit.
    auto s = std::make_unique<ScaleT>();
    s->x.Identity = QChar('x');
    s->y.Identity = QChar('y');
    s->x.VHigh = vx;
    s->y.VHigh = vy;
    s->x.SetArea(-10, 10);
    s->y.SetArea(-10, 10);
    s->x.SetRatio();
    s->y.SetRatio();
    return s;
}

// Construct this guard before the scale: destructors run in reverse order, so the globals are
// reset after the scale is gone.
struct Options {
    explicit Options(bool rectify) { AreaRectify = rectify; }
    ~Options() {
        AreaRectify = true;
        AspectFactor = 1;
        ClearChangeFlags();
    }
};

constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();

} // namespace

TEST(ViewWindow, EqualScalesWhenTheAspectIsOne) {
    for (bool rectify : {false, true}) {
        Options o(rectify);
        auto s = MakeScale(600, 450);
        // 600 x 450 pixels over 20 by 15 units is 30 pixels a unit on both axes, so the scales are
        // equal and the ranges are kept as asked.
        ASSERT_TRUE(s->SetArea(LImage, -10, -7.5L, 10, 7.5L, false));
        EXPECT_TRUE(s->isSquare()) << rectify;
        EXPECT_EQ(s->x.Ratio, 30);
        EXPECT_EQ(s->x.Low, -10);
        EXPECT_EQ(s->x.High, 10);
        EXPECT_EQ(s->y.Low, -7.5L);
        EXPECT_EQ(s->y.High, 7.5L);
        // Nearly equal asks for equal: 7.504 is within a thousandth.
        ASSERT_TRUE(s->SetArea(LImage, -10, -7.504L, 10, 7.504L, false));
        EXPECT_TRUE(s->isSquare()) << rectify;
        // Otherwise the requested y range is kept.
        ASSERT_TRUE(s->SetArea(LImage, -10, -3, 10, 5, false));
        EXPECT_FALSE(s->isSquare());
        EXPECT_NEAR(double(s->y.Low), -3, 1e-15);
        EXPECT_NEAR(double(s->y.High), 5, 1e-15);
    }
}

TEST(ViewWindow, TickAlignmentMakesOneTickStepWholePixels) {
    Options o(true);
    auto s = MakeScale(600, 600);
    // Ticks of 2 already span 60 pixels: the range stays.
    ASSERT_TRUE(s->SetArea(LImage, -10, -10, 10, 10, false));
    EXPECT_EQ(s->x.Low, -10);
    EXPECT_EQ(s->x.High, 10);
    // 29.8 pixels per unit: a tick step of 2 spans 59.6 pixels and is stretched to 60.
    const Extended half = 300 / 29.8L;
    ASSERT_TRUE(s->SetArea(LImage, -half, -half / 2, half, half / 2, false));
    // WtoVE gives unrounded pixel positions, so the tick span can be checked to 1e-9 rather than
    // to a whole pixel.
    const Extended tickPixels = s->x.WtoVE(2) - s->x.WtoVE(0);
    EXPECT_NEAR(double(tickPixels), 60, 1e-9);
    // 60 pixels per tick of 2 is 30 pixels a unit, so the 600 pixel view again spans exactly 20
    // units.
    EXPECT_NEAR(double(s->x.High - s->x.Low), 20, 1e-9);
    // The y range is stretched by the same factor about its centre.
    EXPECT_NEAR(double(s->y.High - s->y.Low), 10, 1e-9);
    EXPECT_NEAR(double(s->y.High + s->y.Low), 0, 1e-12);
    // A view away from 0 aligns on the tick nearest its centre.
    ASSERT_TRUE(s->SetArea(LImage, 100 - half, -half, 100 + half, half, false));
    const Extended w = s->x.Width();
    // Dividing the pixel span of width w by w gives pixels per unit; times 2 it must again be 60.
    EXPECT_NEAR(double((s->x.WtoVE(100 + w) - s->x.WtoVE(100)) / w * 2), 60, 1e-6);
    EXPECT_TRUE(s->isSquare());
}

TEST(ViewWindow, TinyGraphSkipsTheAlignment) {
    Options o(true);
    // At these sizes a tick step may span less than a pixel, so the checks ask only for a finite,
    // positive ratio and ordered ranges.
    for (int size : {1, 2, 3, 5}) {
        auto s = MakeScale(size, size);
        ASSERT_TRUE(s->SetArea(LImage, -10, -10, 10, 10, false)) << size;
        EXPECT_TRUE(std::isfinite(s->x.Low) && std::isfinite(s->x.High)) << size;
        EXPECT_TRUE(std::isfinite(s->x.Ratio) && s->x.Ratio > 0) << size;
        EXPECT_LT(s->x.Low, s->x.High);
        EXPECT_LT(s->y.Low, s->y.High);
    }
}

TEST(ViewWindow, RefusesEmptyReversedOrInfiniteViewsAndKeepsTheOldOne) {
    Options o(true);
    auto s = MakeScale(600, 600);
    ASSERT_TRUE(s->SetArea(LImage, -10, -10, 10, 10, false));
    struct Case {
        Extended lx, ly, hx, hy;
    };
    // The cases, in order, are zero width, zero height, reversed x, reversed y, infinite ends, NaN
    // ends, and a range from the lowest to the highest finite value, whose width overflows.
    for (const Case& c :
         {Case{1, -1, 1, 1}, Case{-1, 2, 1, 2}, Case{1, -1, -1, 1}, Case{-1, 1, 1, -1},
          Case{-Inf, -1, 1, 1}, Case{-1, -1, 1, Inf}, Case{NaN, -1, 1, 1}, Case{-1, -1, 1, NaN},
          Case{-std::numeric_limits<Extended>::max(), -1, std::numeric_limits<Extended>::max(),
               1}}) {
        ClearChangeFlags();
        // Both entry points refuse, and the view, its ratio of 30 and the change flags stay
        // exactly as they were before the call.
        EXPECT_FALSE(s->SetArea(LImage, c.lx, c.ly, c.hx, c.hy, true));
        EXPECT_FALSE(s->SetAreaplus(LImage, c.lx, c.ly, c.hx, c.hy, true));
        EXPECT_EQ(s->x.Low, -10);
        EXPECT_EQ(s->x.High, 10);
        EXPECT_EQ(s->y.Low, -10);
        EXPECT_EQ(s->y.High, 10);
        EXPECT_EQ(s->x.Ratio, 30);
        EXPECT_FALSE(IsAllChanged());
    }
}

TEST(ViewWindow, MarksTheViewChangeAndRedrawsWhenAsked) {
    Options o(false);
    auto s = MakeScale(600, 600);
    ClearChangeFlags();
    RecordingServices fake;
    ASSERT_TRUE(s->SetArea(LImage, -5, -5, 5, 5, false));
    EXPECT_TRUE(IsAllChanged());
    EXPECT_TRUE(IsScaleChanged());
    // A view change marks every code from tk::y1 through tk::y20, plus area and areasize; the code
    // just past y20 stays unmarked.
    for (char16_t code = tk::y1; code <= tk::y20; ++code) EXPECT_TRUE(ChangedNames[code]);
    EXPECT_TRUE(ChangedNames[tk::area]);
    EXPECT_TRUE(ChangedNames[tk::areasize]);
    EXPECT_FALSE(ChangedNames[tk::y20 + 1]);
    // With its last argument false, SetArea records no service call.
    EXPECT_TRUE(fake.calls.empty());
    ASSERT_TRUE(s->SetAreaplus(LImage, -4, -4, 4, 4, true));
    // The view history refreshes its controls, then the view is drawn once.
    ASSERT_FALSE(fake.calls.empty());
    EXPECT_EQ(fake.calls.back(), "GraphRepaint");
    // Exactly one repaint, and it is the last call, so any control refresh comes before the
    // drawing.
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "GraphRepaint"), 1);
}

TEST(ViewWindow, ColumnXValuesFollowTheView) {
    Options o(false);
    auto s = MakeScale(600, 600);
    ASSERT_TRUE(s->SetArea(LImage, -10, -10, 10, 10, false));
    for (auto [column, world] :
         {std::pair<int, Extended>{300, 0}, {330, 1}, {0, -10}, {600, 10}, {2501, 2201 / 30.0L}}) {
        const TValue& v = s->Xvalue.D[column];
        EXPECT_EQ(v.dimension, 1);
        EXPECT_TRUE(v.effective);
        EXPECT_NEAR(double(v.value), double(world), 1e-12);
        EXPECT_EQ(v.Ivalue, 0);
    }
    // Column -1 is mapped as well, one pixel step left of -10.
    EXPECT_NEAR(double(s->Xvalue.D[-1].value), -10 - 1 / 30.0, 1e-12);
    // The x values vary by column and are not constant, while XError holds the same ineffective
    // entry in every column and is.
    EXPECT_FALSE(s->Xvalue.constance);
    for (int c : {0, 300, 600}) {
        EXPECT_FALSE(s->XError.D[c].effective);
        EXPECT_EQ(s->XError.D[c].dimension, 1);
    }
    EXPECT_TRUE(s->XError.constance);
}

TEST(ViewWindow, InitKeepsTheXRangeAndAppliesTheStoredAspect) {
    Options o(false);
    for (Extended aspect : {1.0L, 0.5L}) {
        AspectFactor = aspect;
        auto s = MakeScale(600, 400);
        s->x.SetArea(-5, 5);
        s->y.SetArea(-1, 1);
        s->ThetaNum = 36;
        s->Pntvalue[3].kind = pkPoint;
        s->Pntvalue[22].kind = pkEmpty;
        s->Init(LImage);
        EXPECT_EQ(s->x.Low, -5);
        EXPECT_EQ(s->x.High, 5);
        // The y span is the x span of 10 times the pixel ratio 400 / 600 times the aspect: about
        // 6.67 units at aspect 1 and 3.33 at 0.5.
        EXPECT_NEAR(double(s->y.High - s->y.Low), double(10 * 400 / 600.0L * aspect), 1e-12);
        EXPECT_NEAR(double(s->y.High + s->y.Low), 0, 1e-12); // the centre stays
        EXPECT_NEAR(double(s->y.Ratio / s->x.Ratio), double(1 / aspect), 1e-12);
        EXPECT_EQ(s->isSquare(), aspect == 1);
        // Init also resets other state: ThetaNum becomes 12, slot 3 is emptied and slot 22 becomes
        // a point, whatever was set before.
        EXPECT_EQ(s->ThetaNum, 12);
        EXPECT_EQ(s->Pntvalue[3].kind, pkEmpty);
        EXPECT_EQ(s->Pntvalue[22].kind, pkPoint);
    }
}

TEST(ViewWindow, ViewsFarFromTheOriginKeepTheirTicks) {
    Options o(true);
    // Offsets of 1E12 and 3E15 check that pixel and tick conversions keep their precision far from
    // zero.
    for (Extended far : {1E12L, -1E12L, 3E15L}) {
        auto s = MakeScale(600, 600);
        ASSERT_TRUE(s->SetArea(LImage, far - 10, -10, far + 10, 10, false));
        EXPECT_NEAR(double(s->x.Low - far), -10, 1e-3);
        EXPECT_NEAR(double(s->x.High - far), 10, 1e-3);
        // far should land on the centre column 300, give or take the rounding of WtoV.
        const int p = s->x.WtoV(far);
        EXPECT_NEAR(p, 300, 1);
        EXPECT_NEAR(double(s->x.VtoW(p) - far), 0, 1e-3);
        // The tick nearest to a pixel is found without converting tick indices to int.
        EXPECT_EQ(s->x.MeshPosition(p + 40), far + 2);
        EXPECT_EQ(s->x.MeshPosition(p - 40), far - 2);
        // Column p + 60 lies two units right of far at 30 pixels a unit.
        EXPECT_NEAR(double(s->Xvalue.D[p + 60].value - far), 2, 1e-3);
    }
}
