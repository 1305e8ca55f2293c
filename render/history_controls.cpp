#include "render/history_controls.h"

#include "core/data_panel_services.h"
#include "core/graph_window_services.h"
#include "core/undo_stores.h"

bool DragUnderWay() {
    const GraphWindowServices& g = GraphAreaForm();
    return g.NowMouseDown && !g.DragFirst;
}

void RefreshHistoryControls() {
    MainConsole().SetUndoEnabled(!BackUpData.empty());
    MainConsole().SetRedoEnabled(BackUpData.CanGoFward());
    GraphAreaForm().SetViewUndoEnabled(!BackUpAreaData.empty());
    GraphAreaForm().SetViewRedoEnabled(BackUpAreaData.CanGoFward());
}
