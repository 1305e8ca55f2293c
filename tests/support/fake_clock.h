// A clock for tests: time moves only when someone sleeps or the test advances it, so waits
// finish at once and their length can be checked exactly. Installed for the object's life.
#pragma once

#include "platform/clock.h"

#include <atomic>

class FakeClock final : public ClockSource {
public:
    explicit FakeClock(std::uint64_t start = 1000) : now_(start) { SetClockSource(this); }
    ~FakeClock() override { SetClockSource(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::uint64_t NowMs() override { return now_.load(); }
    void SleepMs(std::uint32_t ms) override {
        now_ += ms;
        ++sleeps_;
    }
    void Advance(std::uint64_t ms) { now_ += ms; }
    int Sleeps() const { return sleeps_.load(); }

private:
    std::atomic<std::uint64_t> now_;
    std::atomic<int> sleeps_{0};
};
