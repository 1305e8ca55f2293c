#include "dialogs/segment_dialog_links.h"

#include "datapanel/row_editors.h"
#include "datapanel/row_refresh.h"
#include "dialogs/segment_dialog.h"
#include "graphwindow/dialog_link.h"
#include "graphwindow/graph_area_form.h"
#include "links/graph_window_calls.h"
#include "links/graph_window_query.h"

#include <QLineEdit>

namespace {

SegDialogServices Defaults() {
    SegDialogServices s;
    s.GraphMode = GraphWindowMode;
    s.SetMode = SetGraphWindowMode;
    s.ForgetMarker = ForgetGraphMarker;
    s.SetVertexPick = [](int sno, int ymode) {
        if (GraphAreaWindow) GraphAreaWindow->DialogWindows.SetVertexPick(sno, ymode);
    };
    s.LockTools = [] {
        if (GraphAreaWindow) GraphAreaWindow->Calls.Disable(false);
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
    RowEditors().OpenSegmentProperty = [](int n) { OpenSegmentProperty(n, true); };
    if (Calls)
        Calls->CancelSegmentDialog = [] {
            if (TSegProperty* d = OpenSegmentDialog()) d->btnCancelClick();
        };
    if (!Link) return;
    Link->SegVertexText = [] {
        const TSegProperty* d = OpenSegmentDialog();
        return d ? d->Edit2->text() : QString();
    };
    Link->SegInsertVertex = [](const QString& letter) {
        if (TSegProperty* d = OpenSegmentDialog()) d->InsertVertex(letter);
    };
}
