// The script commands that wait: Wait(ms), which keeps the windows responsive, SetTime and the
// plain Wait, which give frames at a fixed rate, and Pause, which asks whether to go on.
#pragma once

#include "core/formula_records.h"

#include <QString>

// Wait(ms): waits ms milliseconds (nearest integer) processing events, for 0 < ms < 10000; ends
// early when the chain is told to stop meanwhile.
void MacroWaitFor(const TTarvikfunction& ms);
// SetTime(ms): the plain Wait's deadline ms milliseconds from now, for 0 < ms < 10000.
void MacroSetTime(const TTarvikfunction& ms);
// Wait: blocks until the deadline of the last SetTime; Esc or F1 ends it early.
void MacroWaitDeadline();
// Pause and Pause(message): the graph redrawn, then the question; No stops the chain.
void MacroPause(QString question);
