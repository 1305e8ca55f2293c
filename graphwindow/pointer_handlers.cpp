// The graph window's side of picking and dragging: the pick tool made over the drawing area, the
// window's dialogs and data panel, and its handler set for the normal and the placing modes.
#include "coords/scale.h"
#include "core/graph_window_services.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/paint_box.h"

#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

void TGraphAreaForm::FillPointerHandlers() {
    TPickDragHost host;
    host.Screen = [this]() -> TCanvas& { return area.GPaint->Canvas(); };
    host.ScreenChanged = [this] { area.GPaint->update(); };
    host.Inside = [this](QPoint p) { return area.GPaint->rect().contains(p); };
    host.SetCursor = [this](TCursor c) { area.GPaint->setCursor(CursorOf(c)); };
    host.Released = [this] {
        area.MImage->hide();
        area.GPaint->setToolTip(QString());
    };
    host.Mode = [this] { return Zmode; };
    host.SetMode = [this](TGraphMode mode) { SetMode(mode); };
    host.SetPopupOn = [this](bool on) { pointer.GPaintPopupOn = on; };
    host.HandToZoom = [this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int x, int y) {
        // The zoom handlers take this press and the events up to their release, which binds
        // the mode's handlers again.
        if (!pointer.PointerSets.Zoom.MouseDown) return;
        pointer.GPaintHandlers = pointer.PointerSets.Zoom;
        pointer.GPaintHandlers.MouseLeave = nullptr;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y),
                          area.GPaint->mapToGlobal(QPointF(x, y)), Button, Button, Shift);
        // Called from the set itself: the handler may bind the mode's set again.
        pointer.PointerSets.Zoom.MouseDown(press);
    };
    host.StatusHint = [this](int x, int y) { status->StatusHintForMode(x, y); };
    host.Hover = [this](int y) { Tools.AutoHidePalette(TPointerSet::Normal, y); };
    host.Tip = [this](int x, int y) {
        if (Tools.sbShowEquation->isChecked() || Tools.sbShowPosition->isChecked())
            ShowFormulaTip(x, y);
        else
            area.CoImage->hide();
    };
    host.Activate = [this] { activateWindow(); };
    host.SegmentDialogExists = [this] { return links.Calls.SegmentDialogExists(); };
    host.ClickBound = [this] { return bool(pointer.GPaintOnClick); };
    host.MenuAt = [this] { return QPoint(zoomTool->endposX, zoomTool->endposY); };
    pickTool =
        std::make_unique<TPickDragTool>(std::move(host), links.DialogWindows, links.DataPanel);

    TPointerHandlers& h = pointer.PointerSets.Normal;
    h.MouseDown = [this](QMouseEvent& m) { pickTool->MouseDown(m); };
    h.MouseMove = [this](QMouseEvent& m) { pickTool->MouseMove(m); };
    h.MouseUp = [this](QMouseEvent& m) { pickTool->MouseUp(m); };
    h.MouseLeave = [this] { pickTool->MouseLeave(); };
    pointer.PointerSets.Click = [this](QMouseEvent& m) {
        pickTool->GPaintClick(m.position().toPoint(), m.modifiers());
    };
    pointer.PointerSets.MenuPlot = [this](int Tag) { pickTool->P1Click(Tag); };
}
