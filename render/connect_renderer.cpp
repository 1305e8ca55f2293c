/*
 * Wires the renderer into the hooks, so the coordinate and evaluator modules reach it only through
 * them.
 */
#include "render/connect_renderer.h"

#include "coords/renderer_hooks.h"
#include "engine/evaluator_hooks.h"
#include "engine/token_codes.h"
#include "render/change_tracking.h"
#include "render/label_markup.h"
#include "render/redraw.h"
#include "render/set_scales.h"
#include "render/view_builtins.h"
#include "render/view_history.h"

void ConnectRenderer() {
    RenderHooks.AreaChanged = [] {
        // An area change marks the tokens y1..y20, area and areasize as changed, so whatever reads
        // them is recomputed.
        MarkNameRangeChanged(tk::y1, tk::y20);
        MarkNamesChanged(std::u16string{tk::area, tk::areasize});
    };
    RenderHooks.AllChanged = MarkAllChanged;
    RenderHooks.ScaleChanged = MarkScaleChanged;
    RenderHooks.ViewReset = [] {
        GraphDrawing = false;
        BPntDrawing = false;
    };
    RenderHooks.Redraw = SetScales;
    RenderHooks.PushAreaUndo = PushAreaUndo;
    RenderHooks.MemoLetter = ChangeMemoLetter;
    // The evaluator's area built-ins hand their argument to CalcArea or CalcAreaSize and return
    // the result in r.
    EvalHooks().Area = [](TValue k, TValue& r) { r = CalcArea(k); };
    EvalHooks().AreaSize = [](TValue k, TValue& r) { r = CalcAreaSize(k); };
}
