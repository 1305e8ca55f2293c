#include "coords/scale.h"
#include "coords/scale_sub.h"
#include "render/change_tracking.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

namespace {

constexpr Extended pi = std::numbers::pi_v<long double>;

ScaleSubT MakeAxis(Extended low, Extended high, Extended numberR = 8, Extended base = 1,
                   int vhigh = 600) {
    ScaleSubT a;
    a.Identity = QChar('x');
    a.VHigh = vhigh;
    a.NUmberR = numberR;
    a.Base = base;
    a.SetArea(low, high);
    a.SetRatio();
    return a;
}

} // namespace

TEST(AxisTicks, StepForRangesBasesAndWidths) {
    struct Case {
        Extended range, numberR, base;
        int vhigh;
        Extended step;
        int bold;
    };
    const Case cases[] = {
        {20, 8, 1, 600, 2, 5},
        {20, 8, 1, 700, 2, 1},  // few ticks on a large view: no major ticks
        {80, 8, 1, 600, 10, 5}, // a power of ten of the base: the walk never runs
        {100, 8, 1, 600, 10, 5},
        {30, 8, 1, 600, 2, 5},
        {50, 8, 1, 600, 5, 4},
        {2E12L, 8, 1, 600, 2E11L, 5},
        {1E-6L, 8, 1, 600, 1E-7L, 5},
        {3, 40, 1, 600, 0.05L, 4},
        {10, 8, pi, 600, pi / 3, 3},  // π → π/2 → π/3
        {100, 8, pi, 600, 2 * pi, 5}, // outside the band: decimal ratios of π
        {5 * pi, 8, 2 * pi, 600, pi / 2, 2},
        {360, 8, 180, 600, 45, 2},       // 180 → 90 → 60 → 45
        {8, 8, 180, 600, 0.9L, 4},       // below the band: decimal ratios of 180
        {200, 8, 90, 600, 15, 2},        // 90 → 45 → 30 → 15
        {3, 8, pi / 2, 600, pi / 12, 2}, // π/2 → π/4 → π/6 → π/12
        {1, 8, pi / 4, 600, pi / 72, 3},
        {20, 0.5L, 1, 600, 20E6L, 10}, // fewer than one tick wanted: no ticks
    };
    for (const Case& c : cases) {
        ScaleSubT a = MakeAxis(-c.range / 2, c.range / 2, c.numberR, c.base, c.vhigh);
        const Extended step = a.Width();
        EXPECT_NEAR(double(step), double(c.step), double(c.step) * 1e-12)
            << double(c.range) << " base " << double(c.base);
        EXPECT_EQ(a.widthboldcount, c.bold) << double(c.range) << " base " << double(c.base);
    }
}

TEST(AxisTicks, UnusableBaseOrRangeGivesNoTicksInsteadOfLooping) {
    struct Case {
        Extended low, high, base;
    };
    const Extended inf = std::numeric_limits<Extended>::infinity();
    for (const Case& c : {Case{-10, 10, 0}, Case{-10, 10, -1}, Case{-10, 10, inf}, Case{5, -5, 1},
                          Case{3, 3, 1}, Case{0, inf, 1}}) {
        ScaleSubT a = MakeAxis(-10, 10, 8, c.base);
        a.SetArea(c.low, c.high);
        const Extended step = a.Width();
        EXPECT_TRUE(std::isfinite(step) && step > 0);
        EXPECT_EQ(a.widthboldcount, 10);
        a.Narrow();
        a.Wide();
        EXPECT_TRUE(std::isfinite(a.NUmberR));
    }
}

TEST(AxisTicks, NumReviseLimitsToOneThroughForty) {
    for (auto [in, out] : {std::pair<Extended, Extended>{0.2L, 1}, {1, 1}, {8, 8}, {41, 40}}) {
        Extended n = in;
        ScaleSubT::NumRevise(n);
        EXPECT_EQ(n, out);
    }
}

TEST(AxisTicks, NarrowAndWideMoveToTheMiddleOfTheNextBand) {
    ClearChangeFlags();
    ScaleSubT a = MakeAxis(-10, 10); // step 2 for NUmberR in (4, 10]
    a.Narrow();                      // step 1 for NUmberR in (10, 20]
    EXPECT_NEAR(double(a.NUmberR), 15.005, 0.011);
    EXPECT_EQ(a.Width(), 1);
    EXPECT_TRUE(IsScaleChanged());

    ScaleSubT b = MakeAxis(-10, 10); // step 5 for NUmberR in (2, 4]
    b.Wide();
    EXPECT_NEAR(double(b.NUmberR), 3.005, 0.011);
    EXPECT_EQ(b.Width(), 5);

    // At the limits nothing changes, but the scale is still marked changed.
    ScaleSubT c = MakeAxis(-10, 10, 40);
    ClearChangeFlags();
    c.Narrow();
    EXPECT_EQ(c.NUmberR, 40);
    EXPECT_TRUE(IsScaleChanged());
    ScaleSubT d = MakeAxis(-10, 10, 1);
    ClearChangeFlags();
    d.Wide();
    EXPECT_EQ(d.NUmberR, 1);
    EXPECT_TRUE(IsScaleChanged());
    ClearChangeFlags();
}

TEST(AxisTicks, MeshPositionSnapsToTheNearestTickHalvesAwayFromZero) {
    ScaleSubT a = MakeAxis(-10, 10); // step 2, 30 pixels per unit
    struct Case {
        int pixel;
        Extended tick;
    };
    for (const Case& c : {Case{330, 2}, Case{270, -2}, Case{300, 0}, Case{328, 0}, Case{325, 0},
                          Case{355, 2}, Case{375, 2}, Case{390, 4}, Case{0, -10}}) {
        EXPECT_EQ(a.MeshPosition(c.pixel), c.tick) << c.pixel;
    }
}

// Labels on major ticks: Trunc(SCwidth / widthboldcount + 1.2) majors apart, centred from half a
// major on. Each limit and one step past it.
TEST(AxisTicks, LetterIntervalPlacesLabelsOnMajorTicks) {
    struct Case {
        Extended scwidth;
        int bold;
        int interval;
        int lposition;
    };
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    for (const Case& c :
         {Case{0, 5, 5, 0}, Case{2.4L, 5, 5, 0}, Case{2.5L, 5, 5, 1}, Case{3.99L, 5, 5, 1},
          Case{4, 5, 10, 1}, Case{4.5L, 5, 10, 1}, Case{8.99L, 5, 10, 1}, Case{9, 5, 15, 1},
          Case{0.3L, 1, 1, 0}, Case{0.79L, 1, 1, 1}, Case{0.8L, 1, 2, 1}, Case{1.9L, 1, 3, 1},
          Case{nan, 5, 5, 0}}) {
        ScaleSubT a;
        a.SCwidth = c.scwidth;
        a.widthboldcount = c.bold;
        EXPECT_EQ(a.LetterInterval(), c.interval) << double(c.scwidth);
        EXPECT_EQ(a.Lposition, c.lposition) << double(c.scwidth);
    }
}

// The finer spacing of views whose majors carry too few labels: round values as few ticks apart
// as the widest (SCwidth ticks) fits with a fifth of a tick to spare: on a decimal axis 1, 2 or 5
// times a power of ten, on an angle axis the divisors of the major count and then 1, 2, 5, ...
// majors. Each limit and one step past it.
TEST(AxisTicks, RoundLetterIntervalPutsLabelsOnRoundValues) {
    struct Case {
        int digit; // the step's leading digit; 0 for an angle axis
        int bold;
        Extended scwidth;
        int interval;
        int lposition;
    };
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    for (const Case& c : {// Steps of 1: 1, 2, 5, 10, 20 ticks.
                          Case{1, 5, 0, 1, 0}, Case{1, 5, 0.49L, 1, 0}, Case{1, 5, 0.5L, 1, 1},
                          Case{1, 5, 0.79L, 1, 1}, Case{1, 5, 0.8L, 2, 0}, Case{1, 5, 1.79L, 2, 1},
                          Case{1, 5, 1.8L, 5, 0}, Case{1, 5, 4.79L, 5, 1}, Case{1, 5, 4.8L, 10, 0},
                          Case{1, 1, 9.8L, 20, 0},
                          // Steps of 2: values 2, 10, 20, 50.
                          Case{2, 5, 0.79L, 1, 1}, Case{2, 5, 0.8L, 5, 0}, Case{2, 5, 9.79L, 10, 1},
                          Case{2, 5, 9.8L, 25, 0},
                          // Steps of 5: values 5, 10, 20, 50.
                          Case{5, 4, 0.8L, 2, 0}, Case{5, 4, 1.8L, 4, 0}, Case{5, 4, 3.8L, 10, 0},
                          // Angles of a third of a major: 1, 3, 6, 15 ticks; halves: 1, 2, 4.
                          Case{0, 3, 0.8L, 3, 0}, Case{0, 3, 2.8L, 6, 0}, Case{0, 3, 5.8L, 15, 0},
                          Case{0, 2, 0.8L, 2, 0}, Case{0, 2, 1.8L, 4, 0},
                          // No width to fit: labels past any view.
                          Case{1, 5, nan, MaxLetterInterval, 0}}) {
        ScaleSubT a;
        a.stepDigit = c.digit;
        a.widthboldcount = c.bold;
        a.SCwidth = c.scwidth;
        EXPECT_EQ(a.RoundLetterInterval(), c.interval) << c.digit << " " << double(c.scwidth);
        EXPECT_EQ(a.Lposition, c.lposition) << c.digit << " " << double(c.scwidth);
    }
    // The steps that Width chooses carry their digit.
    ScaleSubT a;
    a.VHigh = 600;
    for (const auto& [range, digit] :
         {std::pair{10.0L, 1}, std::pair{20.0L, 2}, std::pair{50.0L, 5}}) {
        a.SetArea(0, range);
        a.NUmberR = 8;
        a.Width();
        EXPECT_EQ(a.stepDigit, digit) << double(range);
    }
}

TEST(AxisTicks, AngleBases) {
    ScaleSubT a;
    struct Case {
        Extended base;
        bool pi1, pi2;
    };
    for (const Case& c :
         {Case{pi, true, false}, Case{2 * pi, true, false}, Case{pi / 2, false, true},
          Case{pi / 4, false, true}, Case{3.14159265L, false, false}, Case{1, false, false}}) {
        a.Base = c.base;
        EXPECT_EQ(a.base_Pi(), c.pi1) << double(c.base);
        EXPECT_EQ(a.base_Pi_2(), c.pi2) << double(c.base);
    }
}

TEST(AxisTicks, PlainLetterDropsControlCodesAndBraces) {
    ScaleSubT a;
    a.Letter = QString("a{b}") + QChar(5) + "c" + QChar(0) + QChar(26) + QChar(31);
    a.SetSletter();
    EXPECT_EQ(a.Sletter, QString("abc") + QChar(26) + QChar(31));
}
