/*
 * Checks how ScaleSubT maps world values to view pixels and back on x and y axes, with y growing
 * downward, and how it clamps, snaps, magnifies, counts decimals and rejects unusable ranges. Each
 * axis is built by setting VHigh and an area and then calling SetRatio, which derives Ratio and
 * Center. The tests share the global PrintMagnification and the change flags. Magnification
 * restores the first, and tests that build an x axis clear the second before they end.
 */
#include "coords/scale_sub.h"
#include "coords/view_coord.h"
#include "core/start_globals.h"
#include "render/change_tracking.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// SetRatio must come after SetArea and VHigh, since it derives Ratio and Center from them. For
// VHigh 600 and area -10..10, Ratio is 600 / 20 = 30.
ScaleSubT MakeAxis(char id, int vhigh, Extended low, Extended high) {
    ScaleSubT a;
    a.Identity = QChar(id);
    a.VHigh = vhigh;
    a.SetArea(low, high);
    a.SetRatio();
    return a;
}

// Restores the screen magnification however a test ends.
struct Magnification {
    explicit Magnification(int m) { PrintMagnification = m; }
    // Resets to 1 rather than to the earlier value, so tests assume magnification 1 outside this
    // guard.
    ~Magnification() { PrintMagnification = 1; }
};

constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();

} // namespace

TEST(AxisMapping, WorldToPixelBothAxes) {
    ScaleSubT x = MakeAxis('x', 600, -10, 10);
    ScaleSubT y = MakeAxis('y', 600, -10, 10);
    EXPECT_EQ(x.Ratio, 30);
    EXPECT_EQ(x.Center, 300);
    EXPECT_EQ(y.Center, 300);
    struct Case {
        Extended w;
        int px, py;
    };
    // Pixels are Center plus w * 30, mirrored for y. For example, w = 2.5 gives 300 + 75 = 375 on
    // x and 300 - 75 = 225 on y. At w = -0.01 the offset is -0.3, which rounds to no move.
    for (const Case& c : {Case{1, 330, 270}, Case{0, 300, 300}, Case{-10, 0, 600}, Case{10, 600, 0},
                          Case{2.5L, 375, 225}, Case{-0.01L, 300, 300}}) {
        EXPECT_EQ(x.WtoV(c.w), c.px) << double(c.w);
        EXPECT_EQ(y.WtoV(c.w), c.py) << double(c.w);
        // Mapping back yields the world value of the whole pixel, so w comes back rounded to the
        // 1/30 grid.
        EXPECT_NEAR(double(x.VtoW(c.px)), double(Round(c.w * 30) / 30), 1e-15) << double(c.w);
    }
    EXPECT_EQ(y.VtoW(270), 1);
    // The E variant takes a fractional pixel: 300 - 285 = 15 pixels up is 0.5 on y.
    EXPECT_NEAR(double(y.VtoWE(285.0L)), 0.5, 1e-15);
    // Lengths are never mirrored.
    EXPECT_EQ(y.WtoVR(1), 30);
    EXPECT_EQ(y.WtoVRE(-2), -60);
    EXPECT_NEAR(double(y.VtoWRE(15)), 0.5, 1e-15);
}

TEST(AxisMapping, CenterTruncatesTowardZero) {
    // Low * Ratio = 300.7: Int(0.5 - 300.7) = Int(-300.2) = -300, not -301.
    ScaleSubT x = MakeAxis('x', 100, 300.7L, 400.7L);
    EXPECT_EQ(x.Center, -300);
    ScaleSubT y = MakeAxis('y', 100, 300.7L, 400.7L);
    EXPECT_EQ(y.Center, 400);
}

TEST(AxisMapping, PixelToWorldSnapsNearIntegersFromBothSides) {
    // With Center 0 pixel 4 lies at 4 * RatioV; a hundred-thousandth of a pixel is 5E-6 here.
    struct Case {
        Extended ratioV;
        Extended snapped; // VtoW(4)
    };
    // The first two cases lie 3E-6 above and below 2, inside 5E-6, and snap to 2. The third lies
    // 1E-5 away and keeps its raw value.
    for (const Case& c : {Case{0.50000075L, 2}, Case{0.49999925L, 2}, Case{0.5000025L, 2.00001L}}) {
        ScaleSubT x = MakeAxis('x', 100, 0, 100 * c.ratioV);
        ASSERT_EQ(x.Center, 0);
        EXPECT_NEAR(double(x.VtoWE(4)), double(4 * c.ratioV), 1e-12);
        EXPECT_NEAR(double(x.VtoW(4)), double(c.snapped), 1e-12) << double(c.ratioV);
    }
    ScaleSubT x = MakeAxis('x', 100, 0, 100 * 0.50000075L);
    EXPECT_EQ(x.VtoW(4), 2); // exactly
    // The y area -50..0 also gives Center 0, so the same snapping holds for negative results.
    ScaleSubT y = MakeAxis('y', 100, -100 * 0.50000075L, 0);
    ASSERT_EQ(y.Center, 0);
    EXPECT_EQ(y.VtoW(4), -2);
}

TEST(AxisMapping, ClampsAtTheViewCoordinateLimit) {
    ScaleSubT x = MakeAxis('x', 600, -10, 10);
    struct Case {
        int magnification;
        Extended w;
        int expected;
        bool clamped;
    };
    for (const Case& c :
         {Case{1, 1E9L, 100000, true}, Case{1, -1E9L, -100000, true}, Case{1, NaN, 100000, true},
          Case{1, 3323, 99990, false}, Case{2, 1E9L, 800000, true}, Case{2, -1E9L, -800000, true},
          Case{16, 1, 5280, false}, Case{4, 20, 3600, false}}) {
        Magnification m(c.magnification);
        EXPECT_EQ(x.WtoV(c.w), c.expected) << double(c.w);
        EXPECT_EQ(x.OutOfArea, c.clamped) << double(c.w);
    }
    // WtoVE gives the unclamped value and tells whether it lies outside the view.
    EXPECT_EQ(x.WtoVE(1E9L), 3E10L + 300);
    EXPECT_TRUE(x.OutOfArea);
    EXPECT_EQ(x.WtoVE(5), 450);
    EXPECT_FALSE(x.OutOfArea);
    x.WtoVE(NaN);
    EXPECT_TRUE(x.OutOfArea);
    // After WtoV the flag tells only whether the value was clamped, not whether it is visible.
    EXPECT_EQ(x.WtoV(20), 900);
    EXPECT_FALSE(x.OutOfArea);
    EXPECT_EQ(x.WtoVR(1E9L), 100000);
    EXPECT_TRUE(x.OutOfArea);
    EXPECT_EQ(x.VEtoVplus(-99999.6L), -100000);
    EXPECT_FALSE(x.OutOfArea);
    // The flag is judged before rounding: -100000.4 exceeds the limit even though it rounds to it,
    // while -99999.6 does not.
    EXPECT_EQ(x.VEtoVplus(-100000.4L), -100000);
    EXPECT_TRUE(x.OutOfArea);
    EXPECT_EQ(x.VEtoVplus(100000.6L), 100000);
    EXPECT_TRUE(x.OutOfArea);
}

TEST(AxisMapping, MagnifiedPixelsMapBack) {
    Magnification m(4);
    ScaleSubT x = MakeAxis('x', 600, -10, 10);
    ScaleSubT y = MakeAxis('y', 600, -10, 10);
    // (30 + 300) * 4 = 1320. Mapping back divides the magnification out, as 1080 = 270 * 4 does on
    // y.
    EXPECT_EQ(x.WtoVE(1), 1320);
    EXPECT_NEAR(double(x.VtoWE(1320)), 1, 1e-15);
    EXPECT_NEAR(double(y.VtoWE(1080)), 1, 1e-15);
    EXPECT_NEAR(double(x.VtoWRE(30)), 1, 1e-15); // lengths back carry no magnification
}

TEST(AxisMapping, ViewCoordHelpers) {
    EXPECT_EQ(ViewCoordLimit(), 100000);
    EXPECT_EQ(ClampViewCoord(NaN), 100000);
    EXPECT_EQ(ClampViewCoord(-std::numeric_limits<Extended>::infinity()), -100000);
    EXPECT_EQ(RoundClampViewCoord(2.5L), 2); // ties to even
    EXPECT_EQ(RoundClampViewCoord(-3.5L), -4);
    // Without magnification 2.5 rounds to 2. At magnification 16 it becomes 2.5 * 16 = 40. NaN
    // gives 0 and overflow saturates at the int maximum.
    EXPECT_EQ(ScaleByResolution(2.5L), 2);
    EXPECT_EQ(ScaleByResolution(NaN), 0);
    EXPECT_EQ(ScaleByResolution(1E30L), std::numeric_limits<int>::max());
    Magnification m(16);
    EXPECT_EQ(ViewCoordLimit(), 800000);
    EXPECT_EQ(ScaleByResolution(2.5L), 40);
}

TEST(AxisMapping, SetRatioMarksAllChangedOnlyForTheXAxisAndOnlyOnChange) {
    ClearChangeFlags();
    ScaleSubT y = MakeAxis('y', 600, -10, 10);
    y.SetArea(-3, 7);
    y.SetRatio();
    EXPECT_FALSE(IsAllChanged());
    ScaleSubT x = MakeAxis('x', 600, -10, 10);
    // Building an x axis runs its first SetRatio, which marks everything changed.
    EXPECT_TRUE(IsAllChanged());
    ClearChangeFlags();
    x.SetRatio();
    EXPECT_FALSE(IsAllChanged());
    x.SetArea(-9, 11); // same ratio, new centre
    x.SetRatio();
    EXPECT_TRUE(IsAllChanged());
    // Leaves the global flags clear for later tests.
    ClearChangeFlags();
}

TEST(AxisMapping, SignificantFigures) {
    struct Case {
        int vhigh;
        Extended range;
        int sigfigure;
    };
    // Ratio is 600 / range, so these run from about 83333 pixels per unit down to 0.1. The count
    // of decimals never goes below zero.
    for (const Case& c : {Case{600, 20, 2}, Case{600, 600, 0}, Case{600, 6000, 0},
                          Case{600, 0.0072L, 5}, Case{600, 90, 1}}) {
        ScaleSubT x = MakeAxis('x', c.vhigh, 0, c.range);
        EXPECT_EQ(x.sigfigure, c.sigfigure) << double(c.range);
    }
}

TEST(AxisMapping, UnusableRangesKeepThePreviousMapping) {
    // The cases are an empty area, a reversed one, an infinite end, a NaN end, a zero VHigh, a
    // width that overflows and a width too small to divide by.
    for (auto [lo, hi, vhigh] :
         {std::tuple<Extended, Extended, int>{1, 1, 600},
          {5, -5, 600},
          {0, std::numeric_limits<Extended>::infinity(), 600},
          {NaN, 1, 600},
          {-1, 1, 0},
          {-std::numeric_limits<Extended>::max(), std::numeric_limits<Extended>::max(), 600},
          {0, std::numeric_limits<Extended>::denorm_min(), 600}}) {
        EXPECT_FALSE(IsValidAxisRange(lo, hi, vhigh)) << double(lo) << " " << double(hi);
        ScaleSubT x = MakeAxis('x', 600, -10, 10);
        // VHigh is changed only after a valid mapping exists, so the check below sees whether that
        // mapping survives.
        x.VHigh = vhigh;
        x.SetArea(lo, hi);
        x.SetRatio();
        EXPECT_EQ(x.Ratio, 30);
        EXPECT_EQ(x.Center, 300);
    }
    // A width of 1 at 1E12 is still usable, since Extended keeps both ends distinct.
    EXPECT_TRUE(IsValidAxisRange(1E12L, 1E12L + 1, 600));
    ClearChangeFlags();
}
