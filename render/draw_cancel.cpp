#include "render/draw_cancel.h"

#include "core/input_queries.h"

namespace {

bool DrawCancelled = false;

} // namespace

bool IsDrawCancelled(bool poll) {
    if (poll && !DrawCancelled && AbortKeyDown()) DrawCancelled = true;
    return DrawCancelled;
}

void ClearDrawCancel() {
    DrawCancelled = false;
}
