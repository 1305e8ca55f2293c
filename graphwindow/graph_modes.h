// The pointer handlers of the drawing area in each interaction mode (TGraphMode), which
// TGraphAreaForm::SetMode alone changes. SetMouseIvent binds one handler set of TPointerHandlerSets
// to the drawing area; the owners of the handlers (picking and dragging, the zoom tool, the free
// pen) fill their sets when the window is created.
#pragma once

#include "core/graph_mode.h"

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
    // Normal and the placing modes: GImageMouseDown, GImageMouseMove, GImageMouseUp and
    // GPaintMouseLeave.
    TPointerHandlers Normal;
    // The zoom tool: ZoomMouseDown, ZoomMouseMove, ZoomMouseUp; no leave handler.
    TPointerHandlers Zoom;
    // The free pen: FreePenMouseDown, FreePenMouseMove, FreePenMouseUp, FreePenMouseLeave.
    TPointerHandlers FreePen;
    // GPaintClick: bound instead of the release while the data panel is locked.
    std::function<void(QMouseEvent&)> Click;
    // GPaintDblClick: bound in every mode.
    std::function<void(QMouseEvent&)> DblClick;
    // P1Click: the context menu's letter Tag (1..22) was chosen; plots that point at the place
    // of the right click (endposX, endposY).
    std::function<void(int)> MenuPlot;
};

enum class TPointerSet { Normal, Zoom, FreePen };

// The handler sets of the modes and what the drawing area has bound now.
struct TPointerBinding {
    TPointerHandlerSets PointerSets;
    TPointerHandlers GPaintHandlers;
    std::function<void(QMouseEvent&)> GPaintOnClick;    // bound while the data panel is locked
    std::function<void(QMouseEvent&)> GPaintOnDblClick; // in every mode
    bool GPaintPopupOn = true;                          // a right click opens the context menu
};

// The handler set of a mode; none for a value that is no mode (the handlers stay as they are).
std::optional<TPointerSet> PointerSetForMode(TGraphMode mode);
