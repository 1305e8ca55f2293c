/*
 * Implements the row context menu. PopupFor stores the clicked row in Kind and Slot, and every
 * item handler acts on that pair. Edit opens the row's editor through ObjectRows, erase and clear
 * go through the store routines, and hide clears the row's DataVisible flag and notifies that
 * kind. AttachRowMenu wires each object row picture to this one menu.
 */
#include "datapanel/row_menu.h"

#include "core/document_options.h"
#include "core/letter_tables.h"
#include "core/message_dialog.h"
#include "datapanel/object_rows.h"
#include "datapanel/row_image.h"
#include "document/object_edits.h"
#include "document/panel_state.h"

#include <QAction>

TRowMenu::TRowMenu(QWidget* parent) : QMenu(parent) {
    nedit = addAction(QStringLiteral("編集(&E)"), this, &TRowMenu::neditClick);
    nErase = addAction(QStringLiteral("削除"), this, &TRowMenu::nEraseClick);
    nClear = addAction(QStringLiteral("残像消去"), this, &TRowMenu::nClearClick);
    nHideData = addAction(QStringLiteral("データ非表示"), this, &TRowMenu::nHideDataClick);
}

void TRowMenu::PopupFor(TRowKind kind, int slot, const QPoint& at) {
    Prepare(kind, slot);
    popup(at);
}

void TRowMenu::Prepare(TRowKind kind, int slot) {
    Kind = kind;
    Slot = slot;
    // Parameter rows offer only hiding, user-function rows get no clear item, and the origin
    // point's delete item is disabled.
    const bool param = kind == TRowKind::Param;
    nedit->setVisible(!param);
    nErase->setVisible(!param);
    nClear->setVisible(!param && kind != TRowKind::Usr);
    nErase->setEnabled(!(kind == TRowKind::Point && slot == OriginPoint));
    SortParamRows();
}

void TRowMenu::neditClick() {
    TObjectRows* rows = ObjectRows;
    // Without the object rows there is no editor to open; parameter rows have no edit action.
    if (!rows) return;
    switch (Kind) {
    case TRowKind::Yfx: rows->Imagef1Click(Slot); break;
    case TRowKind::Cfn: rows->ImgCfn1Click(Slot); break;
    case TRowKind::Point: rows->ImgP1Click(Slot); break;
    case TRowKind::Usr: rows->ImgFx3DblClick(Slot); break;
    case TRowKind::Seg: rows->ImgSegClick(Slot); break;
    case TRowKind::Param: break;
    }
}

void TRowMenu::nEraseClick() {
    // The same limits are checked again because the handler can be called directly, not only
    // through the prepared menu.
    if (Kind == TRowKind::Param || (Kind == TRowKind::Point && Slot == OriginPoint)) return;
    // A confirmation is asked only while ShowProperty is set; Cancel keeps the object.
    if (ShowProperty &&
        !MsgBox(QStringLiteral("削除しますよ"), TMsgDlgType::mtWarning, mbOK | mbCancel))
        return;
    DeleteRowObject(Kind, Slot);
}

void TRowMenu::nClearClick() {
    ClearAimageSub(Kind, Slot);
}

void TRowMenu::nHideDataClick() {
    switch (Kind) {
    case TRowKind::Yfx: PanelState.YfxRows.DataVisible[Slot] = false; break;
    case TRowKind::Cfn: PanelState.CfnRows.DataVisible[Slot] = false; break;
    case TRowKind::Point: PanelState.PointRows.DataVisible[Slot] = false; break;
    case TRowKind::Usr: PanelState.UserRows.DataVisible[Slot] = false; break;
    case TRowKind::Param: PanelState.ParamRows.DataVisible[Slot] = false; break;
    case TRowKind::Seg:
        // Segment rows keep their hidden flags in the object rows, not in PanelState, so with no
        // data panel nothing is cleared.
        if (ObjectRows) ObjectRows->SegDataVisible[Slot] = false;
        break;
    }
    NotifyObjects(Kind);
}

namespace {

template <class List> void Attach(TRowMenu& menu, List& list, TRowKind kind) {
    // Each lambda captures the menu by reference, so the menu must outlive the row pictures. The
    // slot number n is copied per row.
    for (int n = list.Low(); n <= list.High(); ++n) {
        TRowImage* image = list[n].YImage;
        image->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(image, &QWidget::customContextMenuRequested, &menu,
                         [&menu, image, kind, n](const QPoint& pos) {
                             menu.PopupFor(kind, n, image->mapToGlobal(pos));
                         });
    }
}

} // namespace

void AttachRowMenu(TRowMenu& menu, TObjectRows& rows) {
    Attach(menu, rows.YfxList, TRowKind::Yfx);
    Attach(menu, rows.CfnLIst, TRowKind::Cfn);
    Attach(menu, rows.PntLIst, TRowKind::Point);
    Attach(menu, rows.UsrList, TRowKind::Usr);
    Attach(menu, rows.SegList, TRowKind::Seg);
}
