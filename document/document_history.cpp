#include "document/document_history.h"

#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/project_globals.h"
#include "core/string_data.h"
#include "core/undo_stores.h"
#include "document/project_reader.h"
#include "document/project_writer.h"
#include "render/history_controls.h"
#include "render/propagation.h"

void PushUndo() {
    if (!DragUnderWay()) {
        BuildProjectText(ProjectText);
        BackUpData.push(ProjectText);
    }
    RefreshHistoryControls();
}

void PushUndoIfChanged(const TstringData& Before) {
    TstringData now;
    BuildProjectText(now);
    if (!DragUnderWay() &&
        static_cast<const QStringList&>(now) != static_cast<const QStringList&>(Before))
        BackUpData.push(Before);
    RefreshHistoryControls();
}

void Undo() {
    // During a drag the snapshot of its first step is the newest entry: stepping back from there
    // would skip a state and lose the dragged one.
    if (DragUnderWay() || BackUpData.empty()) return;
    if (!BackUpData.CanGoFward()) {
        // At the newest entry the current state is kept first, so redo can come back to it.
        PushUndo();
        BackUpData.Pop(ProjectText);
    }
    BackUpData.Pop(ProjectText);
    AfterUndoRedo();
}

void Redo() {
    if (DragUnderWay() || !BackUpData.CanGoFward()) return;
    BackUpData.GetNextData(ProjectText);
    AfterUndoRedo();
}

void ClearUndo() {
    BackUpData.Clear();
    RefreshHistoryControls();
}

void AfterUndoRedo() {
    NotifyDocument(TDocumentChange::DocumentReplacing);
    // The restored document may tie names together differently from the one just left.
    ClearPropagationMemo();
    // The background picture is no part of the history: setting or clearing it, or stretching
    // it, takes no snapshot, and a snapshot names it without its folder, which a picture from
    // another folder or the clipboard does not survive. The picture shown stays as it is shown.
    const QString background = BGfile;
    const bool backgroundShown = BackgroundOn;
    const bool stretched = BGStretch;
    const std::int32_t stretchMode = BGMode;
    ParseProjectText(ProjectText);
    BGfile = background;
    BackgroundOn = backgroundShown;
    BGStretch = stretched;
    BGMode = stretchMode;
    NotifyDocument(TDocumentChange::DocumentReplaced);
    RefreshHistoryControls();
}
