// The arithmetic of the zoom and pan gestures, apart from the window: which gesture the pointer
// would start, the zoom factors of a drag and the rectangle they give, and the strip of the
// picture that a stretched preview shows. Pixels are those of the drawing area; W and H are the
// last pixel column and row of the view (x.VHigh, y.VHigh).
#pragma once

#include "core/numeric.h"

#include <QPoint>
#include <QString>

// The gestures of the zoom tool.
enum TZoomType : int { ztZoomIn = 0, ztOutX = 1, ztOutY = 2, ztOutXY = 3, ztPan = 4 };

// The gesture a press at (X, Y) starts, in a view whose middle pixel is (xc, yc): a corner
// zooms out in both directions, the middle of the top or bottom edge in y only, the middle of
// the left or right edge in x only, the rest of a band along the edges pans, the inside zooms in.
int ZoomKindAt(int X, int Y, int xc, int yc);
// A corner counts as top right or bottom left (the rising diagonal) rather than top left or
// bottom right.
bool RisingCorner(int X, int Y, int xc, int yc);

// Zoom factors of a drag and the rectangle of the current view that becomes the new view
// (zooming in), or where the current view lies in the new one (zooming out).
struct TZoomFactors {
    Extended fx = 1;
    Extended fy = 1;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Zooming in about the press point s towards the pointer e. MovX and movY are the signs of the
// drag's first substantial movement: going on that way zooms in, crossing back over the press
// point zooms out. A mostly horizontal or vertical drag zooms one axis; otherwise both take the
// larger factor unless Ctrl is held.
TZoomFactors ZoomInFactors(QPoint s, QPoint e, int W, int H, int MovX, int movY, bool ctrl);
// Zooming out about the centre s: the pointer's distance from the centre as a share of the
// centre's distance from that edge (at least 0.1); kind 1 in x only, 2 in y only, 3 both with
// the larger share unless Ctrl is held.
TZoomFactors ZoomOutFactors(int kind, QPoint s, QPoint e, int W, int H, bool ctrl);
// The factors as the status bar shows them: "x: ×1.50 , y: ×1.00".
QString ZoomFactorText(Extended fx, Extended fy);

// One axis of a stretched preview: the picture stretched by f about pixel c, with C the fixed
// pixel of the gesture, occupies [left, left + width) and shows the source strip
// [srcLeft, srcLeft + srcWidth); an enlarged picture is cut to the view.
struct TPreviewStrip {
    int left = 0;
    int width = 0;
    int srcLeft = 0;
    int srcWidth = 0;
};
TPreviewStrip PreviewStrip(Extended c, int C, Extended f, int W);

// A stretched copy of the source rectangle onto the destination rectangle (both x, y, width,
// height), cut to the drawing area of the given size; the source is cut in proportion. Empty
// when nothing of the destination lies in the area.
struct TStretchPart {
    int destLeft = 0;
    int destTop = 0;
    int destWidth = 0;
    int destHeight = 0;
    int srcLeft = 0;
    int srcTop = 0;
    int srcWidth = 0;
    int srcHeight = 0;
    bool Empty() const { return destWidth <= 0 || destHeight <= 0; }
};
TStretchPart ClipStretch(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                         int areaWidth, int areaHeight);
