// Hit tests of the sampled curves of the curve-type point slots (polar and parametric curves,
// point sequences), and the drag of such a point along its curve.
#pragma once

#include "core/numeric.h"

class ScaleT;

// The visible curve-type slot whose samples come nearest to pixel (sx, sy), within nearL pixels
// (SnapDistance when nearL < 1). rx, ry := the world position of the nearest sample's pixel, or
// of the pointer when none. A curve without a defined sample is never hit. 0 when none.
int OnCrvNo(ScaleT& S, int sx, int sy, Extended& rx, Extended& ry, int nearL);
// Moves the curve parameter of slot pno to the pointer at pixel (NowX, NowY): between the
// nearest sample and its nearer neighbour the position and the parameter value are
// interpolated, or, with Ctrl held or grid snapping on, the nearest sample is taken exactly.
// NowX, NowY := that pixel position; the parameter is set through the data panel's
// TrySetParam. Returns the squared pixel distance to the nearest sample, or -1 (nothing set)
// when pno is no curve or its curve has no defined sample.
Extended SetPostoParam(ScaleT& S, int pno, Extended& NowX, Extended& NowY);
