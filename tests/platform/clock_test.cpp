/*
 * Tests that TickCount64 never goes backwards, and how Delay handles events, timed with the
 * FakeClock helper. Delay runs queued events while it waits until more than the asked milliseconds
 * have passed, and it waits even when asked for zero. A Delay called from inside an event handler
 * only waits. The event that handler just posted is left for the outer Delay to deliver.
 */
#include "platform/clock.h"

#include "tests/support/fake_clock.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(Clock, TicksNeverGoBack) {
    const std::uint64_t a = TickCount64();
    const std::uint64_t b = TickCount64();
    EXPECT_LE(a, b);
}

TEST(Clock, DelayProcessesPostedEventsUntilTheTimePassed) {
    FakeClock clock;
    int ran = 0;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { ++ran; }, Qt::QueuedConnection);
    const std::uint64_t start = clock.NowMs();
    Delay(30);
    EXPECT_EQ(ran, 1);
    EXPECT_GT(clock.NowMs() - start, 30u);
    // The wait must end after more than 30 ms and no later than 36 ms.
    EXPECT_LE(clock.NowMs() - start, 31u + 5u);

    // Delay(0) still processes events and waits for the clock to move.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { ++ran; }, Qt::QueuedConnection);
    const std::uint64_t before = clock.NowMs();
    Delay(0);
    EXPECT_EQ(ran, 2);
    EXPECT_GT(clock.NowMs(), before);
}

TEST(Clock, DelayInsideDelayOnlyWaits) {
    FakeClock clock;
    int outerRuns = 0;
    int innerRuns = 0;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            ++outerRuns;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { ++innerRuns; }, Qt::QueuedConnection);
            const std::uint64_t start = clock.NowMs();
            Delay(20); // must not deliver the event just posted
            EXPECT_EQ(innerRuns, 0);
            EXPECT_GT(clock.NowMs() - start, 20u);
        },
        Qt::QueuedConnection);
    Delay(100);
    EXPECT_EQ(outerRuns, 1);
    EXPECT_EQ(innerRuns, 1); // delivered by the outer Delay afterwards
}

} // namespace
