// What the connected-figure dialog asks of the graph window and the data panel, and the wiring
// of the entries through which they reach the dialog. The defaults reach the real windows;
// tests put recording fakes in.
#pragma once

#include "core/graph_mode.h"

#include <functional>

struct DialogLink;
struct GraphWindowCalls;

struct SegDialogServices {
    // The graph window's interaction mode.
    std::function<TGraphMode()> GraphMode;
    std::function<void(TGraphMode)> SetMode;
    // After closing: the graph window's marker position goes off the view.
    std::function<void()> ForgetMarker;
    // The point under the graph window's pick and what a press drags there.
    std::function<void(int Sno, int Ymode)> SetVertexPick;
    // The data panel's and the graph window's tools are locked while the dialog is open.
    std::function<void()> LockTools;
    // The data panel's figure rows are rebuilt.
    std::function<void()> ShowSegRows;
};

SegDialogServices& SegDialogCalls();
// Every entry back to its default.
void ResetSegDialogCalls();

// Fills the data panel's row entry, the graph window's cancel entry and its vertex-text entries
// (Calls and Link are the graph window's; either may be null).
void LinkSegmentDialog(GraphWindowCalls* Calls, DialogLink* Link);
