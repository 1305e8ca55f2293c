/*
 * Keeps a history of MainScale's view in BackUpAreaData, nine numbers per entry: both world
 * ranges, the pixel size, both NUmberR and SquareQ. Undo and redo step through the store and write
 * straight into MainScale. ApplyAreaHistory then re-lays out the window if the pixel size changed,
 * and redraws. Every change refreshes the history controls.
 */
#include "render/view_history.h"

#include "coords/scale.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/undo_stores.h"
#include "render/history_controls.h"

namespace {

using ViewStep = void (TBackUpArea::*)(Extended&, Extended&, Extended&, Extended&, int&, int&,
                                       Extended&, Extended&, bool&);

// One step of the store into the nine view numbers of MainScale, then the redraw.
void RestoreView(ViewStep step) {
    ScaleT& s = *MainScale;
    // The pixel size is kept before the step so that a change in it can be detected afterwards.
    const int width = s.x.VHigh;
    const int height = s.y.VHigh;
    (BackUpAreaData.*step)(s.x.Low, s.x.High, s.y.Low, s.y.High, s.x.VHigh, s.y.VHigh, s.x.NUmberR,
                           s.y.NUmberR, s.SquareQ);
    ApplyAreaHistory(s.x.VHigh != width || s.y.VHigh != height);
}

} // namespace

void PushAreaUndo() {
    if (MainScale && !DragUnderWay()) {
        const ScaleT& s = *MainScale;
        BackUpAreaData.push(s.x.Low, s.x.High, s.y.Low, s.y.High, s.x.VHigh, s.y.VHigh, s.x.NUmberR,
                            s.y.NUmberR, s.SquareQ);
    }
    RefreshHistoryControls();
}

void AreaUndo() {
    if (!MainScale || DragUnderWay() || BackUpAreaData.empty()) return;
    if (!BackUpAreaData.CanGoFward()) {
        // At the newest entry the current view is kept first, so redo can come back to it.
        PushAreaUndo();
        Extended lx, hx, ly, hy, nx, ny;
        int w, h;
        bool square;
        // The values popped here are discarded; only the entry that RestoreView takes next is
        // applied.
        BackUpAreaData.Pop(lx, hx, ly, hy, w, h, nx, ny, square);
    }
    RestoreView(&TBackUpArea::Pop);
}

void AreaRedo() {
    if (!MainScale || DragUnderWay() || !BackUpAreaData.CanGoFward()) return;
    RestoreView(&TBackUpArea::GetNextData);
}

void ClearAreaUndo() {
    BackUpAreaData.Clear();
    RefreshHistoryControls();
}

void ApplyAreaHistory(bool sizeChanged) {
    if (!MainScale) return;
    if (sizeChanged) GraphAreaForm().GResize();
    ScaleT& s = *MainScale;
    // SetArea receives the restored range; RestoreView has already written the pixel size.
    s.SetArea(LImage, s.x.Low, s.y.Low, s.x.High, s.y.High, true);
    RefreshHistoryControls();
}
