#include "engine/eval_stop.h"

#include "engine/evaluator_hooks.h"
#include "platform/input_state.h"

namespace {

// Loop passes between two looks at the keys: a pass of a plain body costs well under a
// microsecond, and a look reads the clock.
constexpr int PassesPerLook = 256;

} // namespace

namespace eval_stop {

int Depth = 0;
bool Stopped = false;
bool Happened = false;
int PassesToLook = PassesPerLook;

bool LookAtKeys() {
    PassesToLook = PassesPerLook;
    const auto down = EvalHooks().AbortKeyDown;
    if (!down || !down()) return false;
    // Outside an evaluation (a method called on its own) nothing would forget the stop.
    if (Depth > 0) Stopped = true;
    Happened = true;
    return true;
}

void OpenWatch() {
    OpenAbortKeyWatch();
}

void CloseWatch() {
    CloseAbortKeyWatch();
}

} // namespace eval_stop

void ForgetEvalStops() {
    eval_stop::Happened = false;
}
