// The program's clock: monotonic milliseconds in 64 bits (no wrap), a sleep, and Delay, which
// keeps the windows responsive while it waits. Tests install a clock of their own.
#pragma once

#include <cstdint>
#include <functional>

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual std::uint64_t NowMs() = 0;
    virtual void SleepMs(std::uint32_t ms) = 0;
};

// Milliseconds since an arbitrary start; never goes back.
std::uint64_t TickCount64();
// Blocks the calling thread (any thread) for about ms milliseconds.
void SleepMs(std::uint32_t ms);

// Installs a clock (nullptr restores the system clock). The clock must outlive its use and
// be safe to call from the sound thread.
void SetClockSource(ClockSource* clock);

// Processes pending events, at least once, until more than ms milliseconds have passed since
// the call, or until a given stop answers true (asked after each round of events). A Delay
// entered from a handler that runs inside another Delay only waits: it does not process events,
// so handlers cannot nest without bound.
void Delay(std::uint32_t ms, const std::function<bool()>& stop = {});
