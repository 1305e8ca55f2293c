// Which explicit function or relation passes near a pixel of the graph, and where: the hover
// tip, the context menu and the drag snapping of the graph window ask these. Tolerance bands
// of 2, 4, 8, ... pixels up to nearL make the nearest curve win.
#pragma once

#include "coords/scale.h"
#include "core/numeric.h"

// The number 1..20 of the visible explicit function y = f(x) nearest to (px, py) within nearL
// pixels (PickDistance when <= 0), 0 when none; rx, ry := its foot point, or the world position
// of (px, py) when none.
int OnYfxNo(ScaleT& S, Extended px, Extended py, Extended& rx, Extended& ry, Extended nearL);
// The same for the curves of the visible relations C1..C9 (1..9, 0 when none).
int OnCfnNo(ScaleT& S, Extended px, Extended py, Extended& rx, Extended& ry, Extended nearL);
