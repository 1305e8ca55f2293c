// The sizes and places the graph window works out: the view size a client area leaves, the
// client area the drawing area needs, the range a resize leaves at the same scale, and where a
// dialog goes beside the graph.
#pragma once

#include "platform/extended.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// Frame width around the drawing area, in pixels.
constexpr int GraphBorderWidth = 4;
// Limits of the view size (the axes' VHigh) when the user resizes the window.
constexpr int MinViewSize = 150;
constexpr int MaxViewWidth = 2500;
constexpr int MaxViewHeight = 1600;

// The view size (VHigh of x and y) for a client width and the client height left below the
// palette and above the status bar, clamped to the limits.
QSize ViewSizeForClient(int clientWidth, int clientHeight);

// The client size around a drawing area of size `box`: the frame, and the palette and status bar
// heights when they are laid out (not hiding themselves).
QSize ClientForBox(QSize box, bool withPaletteAndBar, int paletteHeight, int statusBarHeight);

// An axis range scaled by `ratio` about its centre.
struct TRange {
    Extended low, high;
};
TRange RangeAboutCentre(Extended low, Extended high, Extended ratio);

// The top-left (frame position) of a dialog placed beside the graph window: a dialog never
// placed (left or top below -100) starts right of the graph's palette; then it is kept below
// the desktop's top and no further left than its own width left of the graph, nor right of the
// graph's or the data panel's right edge, whichever is further right; a dialog left of the
// desktop by more than the slack goes to the desktop's left edge.
struct DialogPlacementMetrics {
    int startX; // start offset from the graph window's top-left
    int startY;
    int leftSlack; // how far a dialog may stand left of the desktop
};
QPoint DialogBesideArea(const QRect& dialog, const QRect& graph,
                        const std::optional<QRect>& dataPanel, const QRect& desktop,
                        const DialogPlacementMetrics& m);
