// What the coordinate system asks of the renderer above it: note a view change, redraw, keep the
// old view, turn label markup into text. The renderer installs its routines at start-up
// (ConnectRenderer); until then each hook does nothing and labels stay as typed.
#pragma once

#include "core/layer_images.h"

#include <QString>

class ScaleT;

struct RendererHooks {
    // A new view window: every name that depends on it (y1..y20, area, areasize) has changed.
    void (*AreaChanged)() = [] {};
    // The pixel mapping moved: everything is drawn again.
    void (*AllChanged)() = [] {};
    // Ticks, rays or axes look different.
    void (*ScaleChanged)() = [] {};
    // The coordinate system starts over: the redraw's re-entry guards are released.
    void (*ViewReset)() = [] {};
    // The view is drawn again (SetArea with draw).
    void (*Redraw)(ScaleT&, TLImage&) = [](ScaleT&, TLImage&) {};
    // The current view is kept in the view history before a user zoom or pan.
    void (*PushAreaUndo)() = [] {};
    // Label markup as the text of the rich-text line renderer.
    QString (*MemoLetter)(const QString&, int) = [](const QString& s, int) { return s; };
};

extern RendererHooks RenderHooks;
