// The data panel's layout as plain arithmetic: row and panel heights for the current text size,
// the stacking order of the kind panels, and the placement of the panel beside the graph window.
// The window applies these results; they are kept free of widgets so they can be checked
// without a screen.
#pragma once

#include "document/panel_state.h"

#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

// Recomputes PanelRowHeight and its three companions for the current text size and UI scale.
void SetPanelRowHeights();

// Row tops by display place s (1-based) and panel heights for n shown rows.
int RowTop(int s);    // functions, relations, user functions
int PntRowTop(int s); // points and curves
int SegRowTop(int s); // connected figures
int PrmRowTop(int s, int prmHeight);
int PanelHeightFor(int n);
int PntPanelHeight(int n);
int SegPanelHeight(int n);
int PrmPanelHeight(int n, int prmHeight, int bottomStripHeight);

// The visible kind panels (1..8) top to bottom: ordered by their keys, a tie keeping the lower
// panel number first.
std::vector<int> PanelStackOrder(const BoundedArray<std::int32_t, 1, KindPanels>& keys,
                                 const BoundedArray<bool, 1, KindPanels>& visible);

// The key of a panel dropped on another panel whose keys are the panels' tops: it lands just
// before a target above it and just after a target below it.
int DroppedPanelKey(int targetTop, int targetHeight, bool targetBelow);

// The view size a start begins with. The default: what the graph window's client height leaves
// above its status bar, less 8, at most 1600. The configured size: the stored view size
// (storedVHigh, not positive when there is none), at most 1600, else the default.
struct TStartViewSize {
    int Default = 0;
    int Configured = 0;
};
TStartViewSize StartViewSize(int clientHeight, int statusBarHeight, int storedVHigh);

// Both windows as placement sees them. `graph` and `panel` are outer frames whose widths are
// GraphOuterWidth and PanelOuterWidth.
struct TWindowPlacement {
    QRect graph;
    int graphClientHeight = 0;
    int graphPaletteHeight = 0; // the graph window's tabs and tool bar where they are shown
    QRect panel;
    bool graphIsLeft = true;
    QPoint panelOffset;
};

// The graph window's monitor.
struct TMonitorArea {
    QRect monitor;
    QRect workArea;
    int taskbarHeight = 0;
};

// Keeps the panel beside the graph window after either moved (`panelMoved`: the panel did).
// While the first drawing is pending the stored side of the graph window is kept. The panel
// stays wholly on the work area; where it must lie over the graph window it stands below the
// graph's tabs and tool bar.
TWindowPlacement PlaceBesideGraph(TWindowPlacement w, const TMonitorArea& m, bool panelMoved,
                                  bool firstDrawPending);

// Follows the graph window out of the maximised or full-screen state. The window manager brings
// it back in steps whose order varies with the machine's load: its size first or its place first,
// each reported apart, and the state may be reported before or after them. Until the client area
// is back where it stood before, or has left both the place and the size it had maximised, the
// window is the window manager's to place; moving it before would put it where the half-restored
// frame seemed to stand.
class TMaximisedWatch {
public:
    // Takes the graph window's state and client area now; true while it is the window manager's.
    bool PlacedByWindowManager(bool maximised, const QRect& client);

private:
    std::optional<QRect> maximised; // the client area at the last report of the maximised state
    QRect normal;                   // the client area before it was maximised
};

// After a project was opened: the pair side by side, centred across the work area, the graph
// window centred vertically (its top never above the work area), the panel as high as it and
// right beside it.
TWindowPlacement PlaceCentred(TWindowPlacement w, const TMonitorArea& m);

// After a project that holds the windows' place was opened: the graph window's frame where it
// stood, the panel as far from it as it was, as high as the graph window and at its top. None
// when the project holds no place, when either frame would leave the work area (a file saved
// on a larger screen) or when the panel would lie over the graph window; the windows are then
// centred.
std::optional<TWindowPlacement> PlaceAsStored(TWindowPlacement w, const TMonitorArea& m,
                                              const TWindowsPlace& place);

// First placement: both windows side by side at the monitor's top, the pair a third of the
// free width in from the left edge; the panel as high as the graph window.
TWindowPlacement PlaceInitially(TWindowPlacement w, const QRect& monitor);
