// What the object rows and the add buttons ask of the editors and of the graph window: the
// property dialogs, the formula keypad, the note window and the graph window's mode. Start-up
// fills the entries as the windows exist; until then each does nothing, and tests record calls.
#pragma once

#include "core/graph_mode.h"

#include <functional>

struct TYfxList;

struct TRowEditors {
    // Property dialogs of explicit function n and of relation n.
    std::function<void(int n)> OpenFunctionProperty = [](int) {};
    std::function<void(int n)> OpenRelationProperty = [](int) {};
    // The point dialog for slot n, opened from the panel with Tag `panel` (2 curves, 3 points).
    std::function<void(int n, int panel, bool cancelOK)> OpenPointProperty = [](int, int, bool) {};
    // The connected-figure dialog for figure n.
    std::function<void(int n)> OpenSegmentProperty = [](int) {};
    // The formula keypad on user function n, writing into that row's label and image.
    std::function<void(TYfxList& row, int n)> SetUsrFunction = [](TYfxList&, int) {};
    // The note window.
    std::function<void()> ShowDocForm = [] {};
    // A free point slot searched from `start` (-2: from the last plotted one); 0 when unknown.
    std::function<int(int start)> NextPoint = [](int) { return 0; };
    // Whether the point dialog is open (the connected-figure dialog is Dialogs().SegPropertyOpen).
    std::function<bool()> PointPropertyOpen = [] { return false; };
    // The graph window's interaction mode: read, and set with its tool buttons.
    std::function<TGraphMode()> GetMode;
    std::function<void(TGraphMode mode)> SetMode;
    // The graph window's connect tool takes the enabled state of the figure button.
    std::function<void(bool enabled)> SetConnectToolEnabled = [](bool) {};
};

// The one table; GetMode and SetMode default to the graph window's own mode while it exists.
TRowEditors& RowEditors();
