/*
 * Tests the input queries and the waits against a platform input state that each test sets key by
 * key, and against a fake clock. Each query reports whether a virtual key is down. That state is
 * global, so the fixture clears it before and after each test and turns mouse-button swapping off
 * again.
 */
#include "core/input_queries.h"
#include "core/start_globals.h"
#include "core/waits.h"

#include "platform/input_state.h"
#include "tests/support/fake_clock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class InputQueries : public ::testing::Test {
protected:
    void SetUp() override { ClearInputState(); }
    void TearDown() override {
        ClearInputState();
        SetMouseButtonsSwapped(false);
    }
};

TEST_F(InputQueries, ReadThePlatformState) {
    struct Case {
        int key;
        bool (*query)();
    };
    // Both Escape and F1 make AbortKeyDown true.
    const Case cases[] = {{vk::LButton, LeftButtonDown}, {vk::RButton, RightButtonDown},
                          {vk::Escape, AbortKeyDown},    {vk::F1, AbortKeyDown},
                          {vk::Menu, AltDown},           {vk::Shift, ShiftDown},
                          {vk::Control, CtrlDown}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(c.query());
        SetKeyDown(c.key, true);
        EXPECT_TRUE(c.query());
        SetKeyDown(c.key, false);
    }
}

TEST_F(InputQueries, SwappedButtons) {
    // With the buttons swapped, the right button's key state is reported as the left button.
    SetMouseButtonsSwapped(true);
    SetKeyDown(vk::RButton, true);
    EXPECT_TRUE(LeftButtonDown());
    EXPECT_FALSE(RightButtonDown());
}

TEST_F(InputQueries, PressedValue) {
    SetKeyDown('A', true);
    TValue r;
    // 65.4 selects key 65, which is down, so the result is effective with value 1; for key 66,
    // which is up, the dimension drops to 0.
    PressedValue(RealValue(65.4L), r);
    EXPECT_TRUE(r.effective);
    EXPECT_EQ(r.value, 1);
    EXPECT_EQ(r.dimension, 1);
    PressedValue(RealValue(66), r);
    EXPECT_FALSE(r.effective);
    EXPECT_EQ(r.dimension, 0);
    // Keys below 0 or above 1000, and an empty value, give an ineffective result that keeps
    // dimension 1, unlike the in-range 1000 below.
    for (TValue key : {RealValue(-0.5L), RealValue(1000.5L), EmptyValue(1)}) {
        PressedValue(key, r);
        EXPECT_FALSE(r.effective);
        EXPECT_EQ(r.dimension, 1);
    }
    PressedValue(RealValue(1000), r); // in range, no such key
    EXPECT_EQ(r.dimension, 0);
}

TEST(Waits, WaitTimerEndsOnTheDeadline) {
    // A deadline 25 ms later lands past 2^32 ms, and WaitDeadline holds it whole as 0xFFFFFFFF +
    // 15.
    FakeClock clock(0xFFFFFFFFull - 10); // where a 32-bit tick would wrap
    StartWaitTimer(25);
    EXPECT_EQ(WaitDeadline, 0xFFFFFFFFull + 15);
    // WaitTimer advances the fake clock exactly to the deadline, not beyond it.
    WaitTimer();
    EXPECT_EQ(clock.NowMs(), WaitDeadline);
    WaitTimer(); // a past deadline returns at once
    EXPECT_EQ(clock.NowMs(), WaitDeadline);
}

TEST(Waits, DelayProcessesAPostedEvent) {
    FakeClock clock;
    bool ran = false;
    // The lambda is queued on the application's event loop, so it only runs if Delay processes
    // pending events.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    Delay(10);
    EXPECT_TRUE(ran);
}

} // namespace
