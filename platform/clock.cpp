/*
 * Reads time from an installed ClockSource when one is set, and otherwise from the steady clock
 * with a plain thread sleep. Delay uses both paths, so an installed clock also drives its waits.
 * The file-local inDelay flag is shared by nested Delay calls and keeps event processing from
 * recursing.
 */
#include "platform/clock.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<ClockSource*> installed{nullptr};
bool inDelay = false;
} // namespace

std::uint64_t TickCount64() {
    if (ClockSource* c = installed.load(std::memory_order_acquire)) return c->NowMs();
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SleepMs(std::uint32_t ms) {
    if (ClockSource* c = installed.load(std::memory_order_acquire)) return c->SleepMs(ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SetClockSource(ClockSource* clock) {
    installed.store(clock, std::memory_order_release);
}

void Delay(std::uint32_t ms, const std::function<bool()>& stop) {
    const std::uint64_t start = TickCount64();
    const bool pump = !inDelay && QCoreApplication::instance();
    inDelay = inDelay || pump;
    for (;;) {
        if (pump) QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (stop && stop()) break;
        const std::uint64_t passed = TickCount64() - start;
        if (passed > ms) break;
        // Each sleep lasts at most 5 ms so that events keep flowing, and the +1 aims just past the
        // deadline: with ms 10 and 8 passed, it sleeps 3, and the next check sees 11.
        const std::uint64_t left = ms - passed + 1;
        SleepMs(static_cast<std::uint32_t>(left < 5 ? left : 5));
    }
    // Only the Delay that set the flag clears it, so an inner Delay leaves the outer one's flag
    // alone.
    if (pump) inDelay = false;
}
