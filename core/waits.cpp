/*
 * Sets and polls a deadline on the 64-bit millisecond clock, sleeping at most 5 ms per step so
 * that the stop callback is asked often.
 */
#include "core/waits.h"

#include "core/start_globals.h"

void StartWaitTimer(std::uint32_t ms) {
    WaitDeadline = TickCount64() + ms;
}

void WaitTimer(const std::function<bool()>& stop) {
    for (std::uint64_t now = TickCount64(); now < WaitDeadline; now = TickCount64()) {
        if (stop && stop()) return;
        SleepMs(static_cast<std::uint32_t>(std::min<std::uint64_t>(WaitDeadline - now, 5)));
    }
}
