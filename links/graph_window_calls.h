// What the graph window's modes, palette, context menu and keys ask of the data panel, the
// dialogs and the formula keypad. The program fills it at start-up; until then, and in tests
// that do not set an entry, a request does nothing (and a question answers "no").
#pragma once

#include "document/document_history.h"

#include <Qt>

#include <functional>

struct GraphWindowCalls {
    // Data panel: the tool locking around a picking mode. Disable(origin) locks the panel;
    // Enable unlocks it and the graph window's tools.
    std::function<void()> Enable = [] {};
    std::function<void(bool)> Disable = [](bool) {};
    // Whether the data panel is enabled (property items of the context menu act only then).
    std::function<bool()> DataPanelEnabled = [] { return true; };
    // The data panel's plot button sbplot and connect button sbsegment: their down state, and
    // their click (the plot button first takes the given down state).
    std::function<void(bool)> SetPlotDown = [](bool) {};
    std::function<void(bool)> SetSegmentDown = [](bool) {};
    std::function<void(bool)> PlotClick = [](bool) {};
    std::function<void()> SegmentClick = [] {};
    // Shows the data panel's connected-figure panel.
    std::function<void()> ShowSegmentPanel = [] {};
    // The data panel takes the focus and handles the key (Alt with an arrow key).
    std::function<void(int, Qt::KeyboardModifiers)> PanelKeyDown = [](int, Qt::KeyboardModifiers) {};
    // The document history.
    std::function<void()> Undo = [] { ::Undo(); };
    std::function<void()> Redo = [] { ::Redo(); };
    // File and edit commands of the data panel: save, open, print, copy the graph.
    std::function<void()> Save = [] {};
    std::function<void()> Open = [] {};
    std::function<void()> Print = [] {};
    std::function<void()> CopyGraph = [] {};
    // Copies the screen in the given copy mode (the context menu's "画面コピー").
    std::function<void(int)> CopyFlash = [](int) {};
    // The options dialog.
    std::function<void()> Options = [] {};

    // Dialogs: the connected-figure dialog exists, and cancelling it.
    std::function<bool()> SegmentDialogExists = [] { return false; };
    std::function<void()> CancelSegmentDialog = [] {};
    // Property dialogs of a point slot, a connected figure, an explicit function, a relation.
    std::function<void(int)> OpenPointProperty = [](int) {};
    std::function<void(int)> OpenSegmentProperty = [](int) {};
    std::function<void(int)> OpenFunctionProperty = [](int) {};
    std::function<void(int)> OpenRelationProperty = [](int) {};
    // The print dialog, created when missing and shown modally.
    std::function<void()> PrintDialog = [] {};
    // The integral window and the value window: created and shown when missing, else closed.
    std::function<void()> ToggleIntegralWindow = [] {};
    std::function<void()> ToggleValueWindow = [] {};
    // Height of the attribute picker's free-pen colour panel (the pointer may pass over it
    // without hiding the palette).
    std::function<int()> FreePenColorPanelHeight = [] { return 0; };
    // The formula keypad as a calculator: closed when visible, else shown modelessly.
    std::function<void()> ToggleCalculator = [] {};
};
