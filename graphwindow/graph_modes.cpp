// The mode switch of the graph window and the pointer handlers bound in each mode.
#include "graphwindow/graph_modes.h"

#include "coords/scale.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/graph_popup_menu.h"
#include "graphwindow/paint_box.h"
#include "render/hover_marks.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

std::optional<TPointerSet> PointerSetForMode(TGraphMode mode) {
    switch (mode) {
    case TGraphMode::Normal:
    case TGraphMode::PickFigure:
    case TGraphMode::FigureDialog:
    case TGraphMode::Plot: return TPointerSet::Normal;
    case TGraphMode::Zoom: return TPointerSet::Zoom;
    case TGraphMode::FreePen: return TPointerSet::FreePen;
    }
    return std::nullopt;
}

void TGraphAreaForm::SetMode(TGraphMode Mode1) {
    if (!IsFigureMode(Mode1) && links.Calls.SegmentDialogExists())
        links.Calls.CancelSegmentDialog();
    pickTool->Cancel();
    links.Calls.Enable();
    if (Mode1 == Zmode) return;
    // A stroke under way ends with its marks before another mode takes the drawing area.
    if (Zmode == TGraphMode::FreePen) pen->Tool().Cancel();
    zoomTool->Cancel();
    Zmode = Mode1;
    links.Calls.SetSegmentDown(Mode1 == TGraphMode::FigureDialog);
    links.Calls.SetPlotDown(Mode1 == TGraphMode::Plot);
    Tools.tbplot->setChecked(Mode1 == TGraphMode::Plot);
    Tools.tbconnect->setChecked(Mode1 == TGraphMode::FigureDialog);
    Tools.tbplotAction->setVisible(!IsFigureMode(Mode1));
    Tools.sbtnzoom->setChecked(Mode1 == TGraphMode::Zoom);
    Tools.tbfreepen->setChecked(Mode1 == TGraphMode::FreePen);
    Tools.panelFreePen->setVisible(Mode1 == TGraphMode::FreePen);
    SetMouseIvent(Mode1);
    if (Mode1 == TGraphMode::FreePen) Tools.PageControl->setCurrentWidget(Tools.panelTool->parentWidget());
    if (Mode1 != TGraphMode::Zoom) {
        GPaintPaint();
    } else if (!GraphAreaForm().FreePenEmpty()) {
        GraphAreaForm().FreePenDrawAll(LImage[0].Canvas());
    }
    if (IsFigureMode(Mode1)) links.Calls.ShowSegmentPanel();
    if (IsLockedMode(Mode1))
        links.Calls.Disable(false);
    else
        links.Calls.Enable();
}

void TGraphAreaForm::SetMouseIvent(TGraphMode mode) {
    area.GPaint->setToolTip(QString());
    pointer.GPaintOnDblClick = pointer.PointerSets.DblClick;
    const std::optional<TPointerSet> set = PointerSetForMode(mode);
    if (!set) return;
    switch (*set) {
    case TPointerSet::Normal:
        pointer.GPaintHandlers = pointer.PointerSets.Normal;
        break;
    case TPointerSet::Zoom:
        pointer.GPaintHandlers = pointer.PointerSets.Zoom;
        pointer.GPaintHandlers.MouseLeave = nullptr;
        break;
    case TPointerSet::FreePen:
        pointer.GPaintHandlers = pointer.PointerSets.FreePen;
        break;
    }
    pointer.GPaintPopupOn = *set != TPointerSet::FreePen;
}

void TGraphAreaForm::PopupGraphMenu(QPoint Global) {
    if (!menus.PopupMenuGraph) return;
    menus.PopupMenuGraph->PopupMenuGraphPopup();
    menus.PopupMenuGraph->popup(Global);
}

bool TGraphAreaForm::DispatchPointer(QEvent* e) {
    // A handler may bind another set while it runs: each is called through a copy of itself.
    auto call = [](std::function<void(QMouseEvent&)> handler, QEvent* event) {
        if (handler) handler(*static_cast<QMouseEvent*>(event));
    };
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        call(pointer.GPaintHandlers.MouseDown, e);
        return true;
    case QEvent::MouseMove:
        call(pointer.GPaintHandlers.MouseMove, e);
        return true;
    case QEvent::MouseButtonRelease: {
        auto& m = *static_cast<QMouseEvent*>(e);
        call(pointer.GPaintHandlers.MouseUp, e);
        if (pointer.GPaintOnClick && m.button() == Qt::LeftButton && area.GPaint->rect().contains(m.pos()))
            pointer.GPaintOnClick(m);
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        // The double click comes first, then the press of the second click.
        call(pointer.GPaintOnDblClick, e);
        call(pointer.GPaintHandlers.MouseDown, e);
        // Only this press is kept from starting a zoom gesture.
        zoomTool->dblclickON = false;
        return true;
    }
    case QEvent::Wheel: {
        // The window's wheel zooms over the drawing area; a sideways wheel does not. The event
        // goes on as it would without the zoom.
        const auto* w = static_cast<QWheelEvent*>(e);
        if (w->angleDelta().y() != 0)
            zoomTool->FormMouseWheel(w->modifiers(), w->angleDelta().y(),
                                     w->globalPosition().toPoint());
        return false;
    }
    case QEvent::Leave:
        if (pointer.GPaintHandlers.MouseLeave) pointer.GPaintHandlers.MouseLeave();
        return false;
    case QEvent::ContextMenu:
        if (pointer.GPaintPopupOn) PopupGraphMenu(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
    default:
        return false;
    }
}
