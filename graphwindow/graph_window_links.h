// What the graph window reaches of the other windows, each link filled by the window it leads
// to: the data panel beside the graph, the panel's, dialogs' and keypad's calls of the modes,
// palette, menu and keys, and the point dialog and integral window as the pointer handlers
// use them.
#pragma once

#include "links/data_panel_link.h"
#include "links/dialog_link.h"
#include "links/graph_window_calls.h"

struct TGraphWindowLinks {
    DataPanelLink DataPanel;
    GraphWindowCalls Calls;
    DialogLink DialogWindows;
};
