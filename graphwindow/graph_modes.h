// The graph window's interaction modes and the pointer handlers of the drawing area in each.
// Zmode (a field of TGraphAreaForm) is written only by TGraphAreaForm::SetMode:
//   0 normal (hover, pick, drag), 1 zoom tool, 4 picking the vertices of a new connected
//   figure, 5 the connected-figure dialog is open, 6 free pen, 7 plotting points by click.
// SetMouseIvent binds one handler set of TPointerHandlerSets to the drawing area; the owners of
// the handlers (picking and dragging, the zoom tool, the free pen) fill their sets when the
// window is created.
#pragma once

#include <QMouseEvent>

#include <functional>
#include <optional>

// The pointer handlers of the drawing area; an empty entry ignores its event.
struct TPointerHandlers {
    std::function<void(QMouseEvent&)> MouseDown;
    std::function<void(QMouseEvent&)> MouseMove;
    std::function<void(QMouseEvent&)> MouseUp;
    std::function<void()> MouseLeave;
};

// The handler sets a mode chooses from.
struct TPointerHandlerSets {
    // Modes 0, 4, 5, 7: GImageMouseDown, GImageMouseMove, GImageMouseUp and GPaintMouseLeave.
    TPointerHandlers Normal;
    // Mode 1: ZoomMouseDown, ZoomMouseMove, ZoomMouseUp; no leave handler.
    TPointerHandlers Zoom;
    // Mode 6: FreePenMouseDown, FreePenMouseMove, FreePenMouseUp, FreePenMouseLeave.
    TPointerHandlers FreePen;
    // GPaintClick: bound instead of the release while the data panel is locked (modes 4, 5, 7).
    std::function<void(QMouseEvent&)> Click;
    // GPaintDblClick: bound in every mode.
    std::function<void(QMouseEvent&)> DblClick;
    // P1Click: the context menu's letter Tag (1..22) was chosen; plots that point at the place
    // of the right click (endposX, endposY).
    std::function<void(int)> MenuPlot;
};

enum class TPointerSet { Normal, Zoom, FreePen };

// The handler set of a mode; none for a value that is no mode (the handlers stay as they are).
std::optional<TPointerSet> PointerSetForMode(int mode);

// Modes in which the data panel and the palette are locked while points are picked or placed.
constexpr bool IsLockedMode(int mode) {
    return mode == 4 || mode == 5 || mode == 7;
}
