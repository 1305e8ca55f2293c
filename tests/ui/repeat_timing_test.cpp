// The arithmetic of auto-repeat: the interval from the pointer's sideways offset, the step
// chosen by the pointer's place over the step buttons, and the speed bar's mapping.
#include "datapanel/repeat_timing.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(RepeatIntervalFor, HalvesForEachHalfWidthPastTwoAndNeverSpins) {
    struct Case {
        Extended d;
        std::int32_t interval, expected;
    };
    const Case cases[] = {
        {0, 80, 80},   {1.5L, 80, 80}, {2, 80, 80},   {3, 80, 40},   {-3, 80, 40},
        {4, 80, 20},   {-4, 80, 20},   {2.5L, 80, 57}, // 80 / √2 = 56.57
        {5, 80, 10},   {6, 80, 10},    {1e6L, 80, 10}, // floor instead of 0 and a busy loop
        {0, 0, 10},    {3, 500, 250},  {0, std::numeric_limits<std::int32_t>::max(),
                                        std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d=" << double(c.d) << " interval=" << c.interval);
        EXPECT_EQ(RepeatIntervalFor(c.d, c.interval), c.expected);
    }
}

TEST(PointerStep, HeightChoosesTheFactorAndSideTheButton) {
    // A panel 50 × 20: the middle at (25, 10), half a height is 10 pixels.
    const QSize panel(50, 20);
    struct Case {
        int y;
        int v;
        Extended factor;
    };
    const Case cases[] = {
        {10, 0, 1},     {-19, 0, 1},    // within three half-heights above
        {-25, 0, 1},                    // 3.5 half-heights: −0.5 halves to 0
        {-30, -1, 2},   {-40, -2, 5},   {-45, -2, 5}, // 5.5: −2.5 halves to −2
        {-50, -3, 10},  {-500, -3, 10}, // limited
        {40, 0, 1},     {50, 1, 0.5L},  {60, 2, 0.2L}, {70, 3, 0.1L}, {900, 3, 0.1L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        for (const int x : {40, 10}) {
            const TPointerStep s = PointerStep(QPoint(x, c.y), panel);
            EXPECT_EQ(s.v, c.v);
            EXPECT_EQ(s.factor, c.factor);
            EXPECT_EQ(s.sx, x > 25 ? 1 : -1);
            EXPECT_EQ(s.mode, x > 25 ? 1 : 2);
        }
    }
    const TPointerStep middle = PointerStep(QPoint(25, 10), panel);
    EXPECT_EQ(middle.sx, 0);
    EXPECT_EQ(middle.mode, 2);
    // A panel of no height has no factor from the pointer.
    EXPECT_EQ(PointerStep(QPoint(40, -100), QSize(50, 1)).factor, 1);
}

TEST(SpeedBar, PositionsIntervalsAndTouches) {
    struct Case {
        int pos;
        std::int32_t interval;
    };
    for (const Case& c : {Case{0, 400}, Case{5, 300}, Case{10, 200}, Case{16, 80}, Case{20, 10}}) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(SpeedBarInterval(c.pos, 80), c.interval);
    }
    EXPECT_EQ(SpeedBarInterval(-3, 80), 400);
    EXPECT_EQ(SpeedBarInterval(25, 80), 10);

    // The nearest position to an interval, as a loaded file or a new document sets it.
    EXPECT_EQ(SpeedBarPosition(80, 80), 16);  // the base: a new document
    EXPECT_EQ(SpeedBarPosition(400, 80), 0);
    EXPECT_EQ(SpeedBarPosition(200, 80), 10);
    EXPECT_EQ(SpeedBarPosition(90, 80), 16);  // 15.5 halves to even
    EXPECT_EQ(SpeedBarPosition(110, 80), 14); // 14.5 halves to even
    EXPECT_EQ(SpeedBarPosition(0, 80), 20);
    EXPECT_EQ(SpeedBarPosition(100000, 80), 0);
    EXPECT_EQ(SpeedBarPosition(80, 0), 10);

    EXPECT_EQ(SpeedBarTouchPosition(30, 120), 5);
    EXPECT_EQ(SpeedBarTouchPosition(0, 120), 0);
    EXPECT_EQ(SpeedBarTouchPosition(121, 120), 20);
    EXPECT_EQ(SpeedBarTouchPosition(-5, 120), 0);
    EXPECT_EQ(SpeedBarTouchPosition(9, 120), 2); // 1.5 halves to even
    EXPECT_EQ(SpeedBarTouchPosition(10, 0), 0);
}

} // namespace
