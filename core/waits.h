// The two ways of waiting: Delay (from the platform's clock) keeps the windows responsive;
// the script wait timer blocks. Deadlines are on the 64-bit millisecond clock, so they never
// wrap.
#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <functional>

// WaitDeadline := now + ms.
void StartWaitTimer(std::uint32_t ms);
// Blocks, without processing events, while the clock is below WaitDeadline; a stop that
// answers true ends the wait early (it is asked every few milliseconds).
void WaitTimer(const std::function<bool()>& stop = {});
