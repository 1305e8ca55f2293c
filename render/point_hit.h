// Hit tests of the point slots: which point, circle or line lies under a pixel of the graph, from
// the evaluated point values. They read the document and never change it.
#pragma once

#include "core/numeric.h"

class ScaleT;

// The nearest visible point or circle centre within the pick distance of pixel (sx, sy); on
// equal distances the lower slot. 0 when none.
int OnpointNo(ScaleT& S, int sx, int sy);
// The point to pick for dragging (only draggable ones) or, in segmentmode, for a vertex of a
// connected figure. Slots are tried from the lowest data-panel row up and a later one wins
// unless it is more than about 6% farther, so of two points at one pixel the upper row wins;
// points count at half their squared distance, lines by their row or column. rx, ry := the
// found slot's pxv, Pyv (left alone when none). In segmentmode with no point: 250 near the
// visible x axis, 251 near the visible y axis. 0 when none.
int OnpointNo2(ScaleT& S, int sx, int sy, Extended& rx, Extended& ry, bool segmentmode);
// The visible slot other than pno whose figure passes nearest to pixel (sx, sy) within nearL
// pixels (SnapDistance when nearL < 1), measured in world units along x: a circle by its
// circumference, a point as a circle of radius 0, a line pair by its second line. While a point
// is placed (pno not 0) circle centres and first lines count as well. rx, ry := the snapped
// world position on it, or the pointer's when none. 0 when none.
int OnCircleNo(ScaleT& S, int sx, int sy, Extended& rx, Extended& ry, int pno, int nearL);
