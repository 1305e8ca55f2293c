#include "datapanel/row_menu.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/message_dialog.h"
#include "core/segment_records.h"
#include "core/template_records.h"
#include "datapanel/object_rows.h"
#include "datapanel/panel_state.h"
#include "datapanel/row_image.h"
#include "datapanel/store_hooks.h"
#include "datapanel/store_routines.h"
#include "render/after_image_ring.h"
#include "render/change_tracking.h"
#include "render/segment_list.h"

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
    const bool param = kind == TRowKind::Param;
    nedit->setVisible(!param);
    nErase->setVisible(!param);
    nClear->setVisible(!param && kind != TRowKind::Usr);
    nErase->setEnabled(!(kind == TRowKind::Point && slot == OriginPoint));
    StoreHooks().SetPrmListSorder();
}

void TRowMenu::neditClick() {
    TObjectRows* rows = ObjectRows;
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
    if (Kind == TRowKind::Param || (Kind == TRowKind::Point && Slot == OriginPoint)) return;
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
    case TRowKind::Yfx:
        PanelState.YfxRows.DataVisible[Slot] = false;
        StoreHooks().ShowYfxRows();
        break;
    case TRowKind::Cfn:
        PanelState.CfnRows.DataVisible[Slot] = false;
        StoreHooks().ShowCfnRows();
        break;
    case TRowKind::Point:
        PanelState.PointRows.DataVisible[Slot] = false;
        StoreHooks().SetPntRowColors();
        break;
    case TRowKind::Usr:
        PanelState.UserRows.DataVisible[Slot] = false;
        StoreHooks().ShowUsrRows();
        break;
    case TRowKind::Param:
        PanelState.ParamRows.DataVisible[Slot] = false;
        StoreHooks().ShowParamRows();
        break;
    case TRowKind::Seg:
        if (ObjectRows) ObjectRows->SegDataVisible[Slot] = false;
        StoreHooks().ShowSegRows();
        break;
    }
}

void DeleteRowObject(TRowKind kind, int slot) {
    switch (kind) {
    case TRowKind::Yfx: SetYfxData(slot, DefaultEquation); break;
    case TRowKind::Cfn: SetCfnData(slot, DefaultEquation); break;
    case TRowKind::Point:
        if (slot != OriginPoint) SetPntData(slot, DefaultPoint);
        break;
    case TRowKind::Usr: SetUsrData(slot, BlankFunction); break;
    case TRowKind::Param: break;
    case TRowKind::Seg:
        if (slot < 1 || slot > Segments.lastSegmentNo()) return;
        // Like every other deletion: undoable, and the project counts as changed.
        Segments.DeleteItem(slot, true);
        StoreHooks().ShowSegRows();
        MarkFiguresChanged();
        StoreHooks().Redraw();
        ProjectModified = true;
        break;
    }
}

void ClearAimageSub(TRowKind kind, int slot) {
    ClearAimageData(kind, slot);
    StoreHooks().Redraw();
}

void ClearAimageData(TRowKind kind, int slot) {
    MarkAfterImageChanged();
    switch (kind) {
    case TRowKind::Yfx: Bpnt.Deleteyfx(slot); break;
    case TRowKind::Cfn: Bpnt.Deletecfn(slot); break;
    case TRowKind::Point:
        if (PntFunctions[slot].kind != pkEmpty) {
            Bpnt.DeletePnt(slot);
            MainScale->BPntValue[slot] = TPointValue{};
        }
        break;
    case TRowKind::Seg: Bpnt.deleteSeg(slot); break;
    case TRowKind::Usr:
    case TRowKind::Param: break;
    }
}

void SetObjectColor(TRowKind kind, int slot, std::int32_t Colorno, int Colortype) {
    if (Colortype < 0 || Colortype > 2) return;
    std::int32_t* target = nullptr;
    switch (kind) {
    case TRowKind::Yfx:
        if (Colortype < 2) target = &YfxFunctions[slot].Colorno;
        break;
    case TRowKind::Cfn:
        if (Colortype < 2) target = &CfnFunctions[slot].Colorno;
        break;
    case TRowKind::Point: {
        TPointFunction& p = PntFunctions[slot];
        target = Colortype == 0 ? &p.PColorNo : Colortype == 1 ? &p.RcolorNo : &p.DcolorNo;
        break;
    }
    case TRowKind::Seg: {
        if (slot < 1 || slot > SegmentItems.lastno) return;
        Tsegment& s = SegmentItems.Data[slot];
        target = Colortype < 2 ? &s.Colorno : &s.DcolorNo;
        break;
    }
    case TRowKind::Usr:
    case TRowKind::Param: break;
    }
    if (!target) return;
    *target = Colorno;
    if (Colortype != 0) return;
    switch (kind) {
    case TRowKind::Yfx: StoreHooks().ShowYfxRows(); break;
    case TRowKind::Cfn: StoreHooks().ShowCfnRows(); break;
    case TRowKind::Point: StoreHooks().SetPntRowColors(); break;
    case TRowKind::Seg: StoreHooks().ShowSegRows(); break;
    case TRowKind::Usr:
    case TRowKind::Param: break;
    }
}

namespace {

template <class List> void Attach(TRowMenu& menu, List& list, TRowKind kind) {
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
