/*
 * Reports whether a graph drag is under way and passes the undo and redo availability to the
 * document listeners and the graph window.
 */
#include "render/history_controls.h"

#include "core/document_notice.h"
#include "core/graph_window_services.h"
#include "core/undo_stores.h"

bool DragUnderWay() {
    const GraphWindowServices& g = GraphAreaForm();
    return g.NowMouseDown && !g.DragFirst;
}

void RefreshHistoryControls() {
    NotifyDocument(TDocumentChange::UndoState);
    GraphAreaForm().SetViewUndoEnabled(!BackUpAreaData.empty());
    GraphAreaForm().SetViewRedoEnabled(BackUpAreaData.CanGoFward());
}
