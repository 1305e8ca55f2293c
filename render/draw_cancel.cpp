/*
 * Keeps one latched drawing-stop flag, set by evaluation stops, the abort keys or a failed
 * evaluation, and a separate cut-short flag recorded at a redraw's end.
 */
#include "render/draw_cancel.h"

#include "core/input_queries.h"
#include "engine/eval_stop.h"

namespace {

bool DrawCancelled = false;
bool CutShort = false;

} // namespace

bool IsDrawCancelled(bool poll) {
    if (!DrawCancelled && EvalStopHappened()) DrawCancelled = true;
    if (poll && !DrawCancelled && AbortKeyDown()) DrawCancelled = true;
    return DrawCancelled;
}

bool StopsDrawing(EvalOutcome Outcome) {
    if (Outcome == EvalOutcome::Done) return false;
    DrawCancelled = true;
    return true;
}

void ClearDrawCancel() {
    DrawCancelled = false;
    // Evaluation stops are forgotten too, or IsDrawCancelled would latch the old one again.
    ForgetEvalStops();
}

bool PictureCutShort() {
    return CutShort;
}

void SetPictureCutShort(bool cutShort) {
    CutShort = cutShort;
}
