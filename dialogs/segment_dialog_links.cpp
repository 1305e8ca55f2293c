/*
 * Keeps one process-wide SegDialogServices built from Defaults. Its entries forward to the graph
 * window's mode, marker, vertex pick and tool lock, and to the data panel's figure rows. The
 * vertex-pick and tool-lock entries skip the call when the graph window's link or calls are
 * absent. LinkSegmentDialog hooks the row editor, the graph window's cancel entry and its
 * vertex-text entries to whichever figure dialog is open when they run.
 */
#include "dialogs/segment_dialog_links.h"

#include "datapanel/row_refresh.h"
#include "dialogs/segment_dialog.h"
#include "links/dialog_link.h"
#include "links/graph_window_calls.h"
#include "links/graph_window_query.h"
#include "links/graph_window_requests.h"
#include "links/row_editors.h"

#include <QLineEdit>

namespace {

SegDialogServices Defaults() {
    SegDialogServices s;
    s.GraphMode = GraphWindowMode;
    s.SetMode = SetGraphWindowMode;
    s.ForgetMarker = ForgetGraphMarker;
    s.SetVertexPick = [](int sno, int ymode) {
        if (DialogLink* link = graph_window::DialogWindows()) link->SetVertexPick(sno, ymode);
    };
    s.LockTools = [] {
        if (GraphWindowCalls* calls = graph_window::Calls()) calls->Disable(false);
    };
    s.ShowSegRows = [] { ShowSegRows(); };
    return s;
}

} // namespace

SegDialogServices& SegDialogCalls() {
    static SegDialogServices services = Defaults();
    return services;
}

void ResetSegDialogCalls() {
    SegDialogCalls() = Defaults();
}

void LinkSegmentDialog(GraphWindowCalls* Calls, DialogLink* Link) {
    // A row always opens the dialog with the cancel button enabled.
    RowEditors().OpenSegmentProperty = [](int n) { OpenSegmentProperty(n, true); };
    if (Calls)
        Calls->CancelSegmentDialog = [] {
            if (TSegProperty* d = OpenSegmentDialog()) d->btnCancelClick();
        };
    if (!Link) return;
    Link->SegVertexText = [] {
        const TSegProperty* d = OpenSegmentDialog();
        // Without an open dialog, the graph window gets an empty vertex text.
        return d ? d->Edit2->text() : QString();
    };
    Link->SegInsertVertex = [](const QString& letter) {
        if (TSegProperty* d = OpenSegmentDialog()) d->InsertVertex(letter);
    };
}
