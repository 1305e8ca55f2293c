// Opening, switching and closing the connected-figure dialog, and its store: the live store
// after every change and the confirmation with its checks.
#include "core/dialog_services.h"
#include "core/document_options.h"
#include "core/message_dialog.h"
#include "core/object_lookup.h"
#include "core/template_records.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/segment_dialog.h"
#include "dialogs/segment_dialog_links.h"
#include "document/document_history.h"
#include "platform/hidden_dialogs.h"
#include "render/after_image_ring.h"
#include "render/segment_list.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// An edited figure goes into the document as one undo step: the snapshot holds it as it was.
void StoreFigureUndoably(int n, const Tsegment& figure) {
    PushUndo();
    Segments.SetItem(n, figure);
    ProjectModified = true;
}

} // namespace

TSegProperty* OpenSegmentDialog() {
    return dynamic_cast<TSegProperty*>(SegProperty.data());
}

void OpenSegmentProperty(int SegNo, bool flag) {
    if (SegNo < 1 || SegNo > SegmentItems.lastno) return;
    if (PntProperty) PntProperty->close();
    SegDialogServices& calls = SegDialogCalls();
    if (TSegProperty* d = OpenSegmentDialog()) {
        // Asked for again, the open dialog comes to the front.
        BringToFront(*d);
        const Tsegment& target = SegmentItems.Data[SegNo];
        // An empty figure, one that the clean-up below would delete, or the figure already
        // being edited: nothing to switch to.
        if (target.SegType == 0 || VertexCount(target.vertex) < 2 || SegNo == d->SendItemNo)
            return;
        const int edited = d->SendItemNo;
        if (edited >= 1 && edited <= SegmentItems.lastno && SegmentItems.Data[edited] != d->Fsegb) {
            StoreFigureUndoably(edited, d->Fsegb);
        }
        // The clean-up moves the later figures down: SegNo follows its figure.
        int below = 0;
        for (int i = 1; i < SegNo; ++i) below += VertexCount(SegmentItems.Data[i].vertex) < 2;
        const int before = SegmentItems.lastno;
        Segments.cleanupItem();
        if (SegmentItems.lastno != before) {
            ProjectModified = true;
            calls.ShowSegRows();
        }
        d->LoadSegmentItem(SegNo - below, flag);
    } else {
        Dialogs().SegPropertyOpen = true;
        auto* dialog = new TSegProperty;
        SegProperty = dialog;
        dialog->LoadSegmentItem(SegNo, flag);
        dialog->show();
    }
    if (calls.GraphMode() != TGraphMode::PickFigure) calls.SetMode(TGraphMode::PickFigure);
}

void TSegProperty::showEvent(QShowEvent* e) {
    TDialogBase::showEvent(e);
    FormShow();
}

void TSegProperty::FormShow() {
    SegDialogServices& calls = SegDialogCalls();
    if (!IsFigureMode(calls.GraphMode())) calls.SetMode(TGraphMode::FigureDialog);
    setVertexPos();
    calls.LockTools();
}

void TSegProperty::StoreFigure() {
    if (SendItemNo < 1 || SendItemNo > SegmentItems.lastno) return;
    if (SegmentItems.Data[SendItemNo] == FSeg) return;
    StoreFigureUndoably(SendItemNo, FSeg);
}

void TSegProperty::DeleteFigure() {
    const int n = SendItemNo;
    SendItemNo = 0;
    if (n < 1 || n > SegmentItems.lastno) return;
    Bpnt.deleteSeg(n);
    // A figure that never drew anything goes without an undo step and without a redraw.
    if (VertexCount(SegmentItems.Data[n].vertex) < 2) {
        Segments.DeleteItem(n);
        return;
    }
    PushUndo();
    Segments.DeleteItemPlus(n);
    ProjectModified = true;
}

bool TSegProperty::SetOk(bool check) {
    // An emptied box (the delete button empties it) deletes; a single letter is refused below.
    if (check && Edit2->text().isEmpty()) {
        DeleteFigure();
        return true;
    }
    TSegLetters l = Letters();
    l.checkLetters(typing);
    l.CutToTypeCount();
    ShowLetters(l);
    QString message;
    if (check && l.Text.size() < 2) message = TooFewVerticesText;
    if (const QString fault = l.FillVertices(FSeg.vertex); !fault.isEmpty()) message = fault;
    if (!message.isEmpty()) {
        // While typing a fault only keeps the figure from being stored.
        if (check) MsgBox(message, TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    FSeg.canDrag = CBDrag->isChecked();
    if (FSeg.SegType != 0 && VertexCount(FSeg.vertex) >= 2) {
        StoreFigure();
        DefaultSegmentStyle.Width = FSeg.Lwidth;
        DefaultSegmentStyle.ColorNo1 = FSeg.Colorno;
        DefaultSegmentStyle.LineStyle = FSeg.Lstyle;
    }
    return true;
}

void TSegProperty::BtnOkClick() {
    if (!SetOk(true)) return;
    endbtn = BtnOK;
    accept();
}

void TSegProperty::btnCancelClick() {
    reject();
}

// Every way of closing ends here: OK (accept), the cancel button, Esc and the window's close
// (reject, which QDialog's close handling also calls). Anything but OK puts the figure back.
void TSegProperty::done(int result) {
    if (endbtn == btncancel && SendItemNo >= 1 && SendItemNo <= SegmentItems.lastno) {
        if (VertexCount(Fsegb.vertex) < 2) {
            DeleteFigure();
        } else if (SegmentItems.Data[SendItemNo] != Fsegb) {
            StoreFigureUndoably(SendItemNo, Fsegb);
        }
    }
    SendItemNo = 0; // a second call puts nothing back
    SegDialogServices& calls = SegDialogCalls();
    calls.ShowSegRows();
    // Gone before the mode changes, so that the mode change does not cancel it again.
    if (SegProperty == this) SegProperty = nullptr;
    Dialogs().SegPropertyOpen = false;
    calls.SetMode(TGraphMode::Normal);
    calls.ForgetMarker();
    TDialogBase::done(result);
}
