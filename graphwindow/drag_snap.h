// Where a dragged or placed position lands: kept on the relation its point is bound to, put onto
// a nearby relation or function with Alt (or curve snapping on), onto nearby grid lines with
// Ctrl (or grid snapping on), in the polar system onto grid circles and rays.
#pragma once

#include "coords/scale.h"
#include "core/tvalue.h"

#include <Qt>

struct TDragContext {
    int Sno = -1;          // the dragged point, circle centre or line (1..22), -1 none
    int SCclNo = -1;       // the figure whose radius or line offset is dragged, -1 none
    bool Placing = false;  // a new position that belongs to no draggable point
    Qt::KeyboardModifiers Shift;
};

struct TDragPosition {
    // The exact world position: complex (x, y), or the real grid value of a snapped x.
    TValue RevicePosX;
    TValue REviceposY; // the world y
    bool Snapped = false; // put onto a relation or a curve (not the grid)
};

// Rewrites the pixel position (x, y) and gives the world position the document receives.
// Sets DragSnapped when the position was put onto a relation or curve.
TDragPosition ReviseDragPos(ScaleT& S, const TDragContext& C, int& x, int& y);

// Effective values within 1E-9 of 0 become exactly 0.
void SnapNearZero(TDragPosition& P);
