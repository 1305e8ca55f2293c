// A clock for tests: time moves only when the test's own thread sleeps or advances it, so
// waits finish at once and their length can be checked exactly. Other threads (the sound
// thread) that sleep on it pause only briefly in real time, so their loops see the time the
// test's thread lets pass and still look at their stop flags. Installed for the object's life; stop
// such threads before it goes. Work that never sleeps can be given time too: a step at every
// look of the test's thread at the clock.
#pragma once

#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

class FakeClock final : public ClockSource {
public:
    explicit FakeClock(std::uint64_t start = 1000)
        : now_(start), owner_(std::this_thread::get_id()) {
        SetClockSource(this);
    }
    ~FakeClock() override { SetClockSource(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::uint64_t NowMs() override {
        if (perRead_ == 0 || std::this_thread::get_id() != owner_) return now_.load();
        const std::uint64_t t = now_.fetch_add(perRead_);
        if (onRead_) onRead_(t);
        return t;
    }
    void SleepMs(std::uint32_t ms) override {
        if (std::this_thread::get_id() == owner_) {
            now_ += ms;
            return;
        }
        // Returns after a real moment even when the clock has not moved that far, so the
        // sleeper can look at its stop flag; its loop then sleeps again.
        const std::uint64_t until = now_.load() + ms;
        for (int i = 0; i < 5 && now_.load() < until; ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    void Advance(std::uint64_t ms) { now_ += ms; }
    // From now on each look of the test's thread moves the clock on by ms, as work that looks at
    // the clock while it runs takes time (the input pump, which the clock throttles, then runs
    // every few looks), and calls OnRead with the time it read.
    void AdvanceOnEachLook(std::uint64_t ms, std::function<void(std::uint64_t)> OnRead = {}) {
        onRead_ = std::move(OnRead);
        perRead_ = ms;
    }

private:
    std::atomic<std::uint64_t> now_;
    const std::thread::id owner_;
    std::uint64_t perRead_ = 0;
    std::function<void(std::uint64_t)> onRead_;
};
