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

void ClearDrawCancel() {
    DrawCancelled = false;
    ForgetEvalStops();
}

bool PictureCutShort() {
    return CutShort;
}

void SetPictureCutShort(bool cutShort) {
    CutShort = cutShort;
}
