// The arithmetic of the parameter rows: one step with the Ctrl and Shift keys, the integer snap,
// steps that must not be taken, the step-size table and the step-mode switch.
#include "document/param_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

Tparam Param(Extended value, Extended delta, bool additive) {
    Tparam p;
    p.value = value;
    p.Delta = delta;
    p.Dsum = additive;
    return p;
}

TEST(NextParamValue, TenStepsOfATenthFromOneGiveExactlyTwo) {
    Tparam p = Param(1, 0.1L, true);
    for (int k = 0; k < 10; ++k) p.value = NextParamValue(p, 1, 1, false, false).value();
    EXPECT_EQ(p.value, 2);
    for (int k = 0; k < 30; ++k) p.value = NextParamValue(p, 2, 1, false, false).value();
    EXPECT_EQ(p.value, -1); // down through 0 as well
}

TEST(NextParamValue, KeysAndFactors) {
    const Extended inf = std::numeric_limits<Extended>::infinity();
    struct Case {
        const char* what;
        Tparam p;
        int mode;
        Extended bairitu;
        bool ctrl, shift;
        bool stepped;
        Extended expected;
    };
    const Case cases[] = {
        {"additive up", Param(1, 0.5L, true), 1, 1, false, false, true, 1.5L},
        {"any mode but 1 goes down", Param(1, 0.5L, true), -1, 1, false, false, true, 0.5L},
        {"Ctrl takes a tenth", Param(0, 0.1L, true), 1, 1, true, false, true, 0.01L},
        {"Shift doubles", Param(0, 0.1L, true), 1, 1, false, true, true, 0.2L},
        {"Ctrl and Shift", Param(0, 0.1L, true), 1, 1, true, true, true, 0.02L},
        {"keys do not count with a factor", Param(0, 0.1L, true), 1, 5, true, true, true, 0.5L},
        {"factor up", Param(3, 2, false), 1, 1, false, false, true, 6},
        {"factor down", Param(3, 2, false), 2, 1, false, false, true, 1.5L},
        {"Ctrl takes the tenth root", Param(1, 2, false), 1, 1, true, false, true,
         std::exp(std::log(2.0L) / 10)},
        {"Shift squares", Param(1, 2, false), 1, 1, false, true, true, 4},
        {"bairitu multiplies the factor", Param(1, 2, false), 1, 5, false, false, true, 10},
        // A factor <= 0 (from a file) would divide by zero or flip the sign.
        {"factor 0", Param(1, 0, false), 2, 1, false, false, false, 0},
        {"negative factor", Param(1, -2, false), 1, 1, true, false, false, 0},
        {"result too large", Param(std::numeric_limits<Extended>::max(), 10, false), 1, 1, false,
         false, false, 0},
        {"infinite additive step", Param(1, inf, true), 1, 1, false, false, false, 0},
        {"NaN step", Param(1, std::numeric_limits<Extended>::quiet_NaN(), true), 1, 1, false, false,
         false, 0},
        // The snap works with the size of the step, so a negative step snaps as well.
        {"negative step snaps", Param(1.1L, -0.1L, true), 1, 1, false, false, true, 1},
        {"no snap beyond the tolerance", Param(0, 0.5L, true), 1, 1, false, false, true, 0.5L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto next = NextParamValue(c.p, c.mode, c.bairitu, c.ctrl, c.shift);
        ASSERT_EQ(next.has_value(), c.stepped);
        if (c.stepped) {
            EXPECT_NEAR(double(*next), double(c.expected), 1e-15);
        }
    }
}

TEST(StepSizes, ButtonsWalkTheTable) {
    EXPECT_EQ(StepSizeAbove(0.1L), 0.2L);
    EXPECT_EQ(StepSizeBelow(0.1L), 0.05L);
    EXPECT_EQ(StepSizeAbove(500), 1000);
    EXPECT_FALSE(StepSizeAbove(1000));
    EXPECT_EQ(StepSizeBelow(1000), 500);
    EXPECT_EQ(StepSizeAbove(0.0001L), 0.0002L);
    EXPECT_FALSE(StepSizeBelow(0.0001L));
    EXPECT_EQ(StepSizeAbove(0.3L), 0.5L); // a step between entries goes to the neighbours
    EXPECT_EQ(StepSizeBelow(0.3L), 0.2L);
}

TEST(StepSizes, ModeSwitchAndStepRule) {
    struct Case {
        const char* what;
        bool additive; // the step after the switch
        Extended delta, expected;
    };
    const Case cases[] = {
        {"additive 0.5 becomes factor 1.5", false, 0.5L, 1.5L},
        {"additive 3 stays factor 3", false, 3, 3},
        {"factor 1.1 becomes step 0.1", true, 1.1L, 0.1L},
        {"factor 1 keeps the step 1", true, 1, 1},
        {"factor 0.5 becomes step 0.5, not -0.5", true, 0.5L, 0.5L},
        {"additive -0.5 becomes factor 0.5", false, -0.5L, 0.5L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tparam p = Param(1, c.delta, c.additive);
        Extended d = SwitchedStep(c.additive, c.delta);
        TakeStep(p, d);
        EXPECT_NEAR(double(p.Delta), double(c.expected), 1e-18);
        EXPECT_EQ(d, p.Delta); // the edit shows the step in force
    }

    Tparam p = Param(1, 0.1L, true);
    Extended d = 0;
    EXPECT_FALSE(TakeStep(p, d));
    EXPECT_EQ(d, 0.1L);
    d = std::numeric_limits<Extended>::infinity();
    EXPECT_FALSE(TakeStep(p, d));
    EXPECT_EQ(p.Delta, 0.1L);
    d = -0.2L;
    EXPECT_TRUE(TakeStep(p, d)); // an additive step may be negative
    EXPECT_EQ(p.Delta, -0.2L);
    p.Dsum = false;
    d = -3;
    EXPECT_TRUE(TakeStep(p, d));
    EXPECT_EQ(p.Delta, 3);
    EXPECT_FALSE(TakeStep(p, d));
}

TEST(ShownRowsByPlace, HiddenRowsLeaveNoGapsOrRepeats) {
    // Rows b, c, d with places 1, 2, 2: c is hidden by the user and kept its place, so d shares
    // it. The list holds the shown rows only, once each.
    std::array<bool, 15> shown{};
    std::array<int, 15> sorder{};
    shown[2] = true, sorder[2] = 1;
    sorder[3] = 2;
    shown[4] = true, sorder[4] = 2;
    shown[9] = true, sorder[9] = 3;
    const auto list = ShownRowsByPlace(shown, sorder);
    EXPECT_EQ(list[1], 2);
    EXPECT_EQ(list[2], 4);
    EXPECT_EQ(list[3], 9);
    EXPECT_EQ(list[4], 0);
}

} // namespace
