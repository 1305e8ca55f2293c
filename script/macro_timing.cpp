#include "script/macro_timing.h"

#include "core/input_queries.h"
#include "core/message_dialog.h"
#include "core/waits.h"
#include "platform/input_state.h"
#include "script/macro_assign.h"
#include "script/macro_draw.h"
#include "script/macro_state.h"

#include <cstdint>

namespace {

// The milliseconds of a wait when the formula gives a defined real strictly between 0 and
// 10000.
bool WaitMs(const TTarvikfunction& f, std::uint32_t& ms) {
    TValue v;
    EvalMacroExpr(f, v);
    if (!v.effective || v.dimension != 1 || !(v.value > 0 && v.value < 10000)) return false;
    ms = static_cast<std::uint32_t>(Round(v.value));
    return true;
}

} // namespace

void MacroWaitFor(const TTarvikfunction& f) {
    std::uint32_t ms = 0;
    // A chain told to stop while it waits (its window closing) stops at once.
    if (WaitMs(f, ms)) Delay(ms, [] { return MacroBreak || WatchedWorkStopped(); });
}

void MacroSetTime(const TTarvikfunction& f) {
    std::uint32_t ms = 0;
    if (WaitMs(f, ms)) StartWaitTimer(ms);
}

void MacroWaitDeadline() {
    WaitTimer([] { return AbortKeyDown(); });
}

void MacroPause(QString question) {
    MacroDraw(question);
    if (!MsgBox(question, TMsgDlgType::mtInformation, mbYes | mbNo)) MacroBreak = true;
}
