// Sharpening the ends of a curve's domain intervals between two pixel columns.
#pragma once

#include "core/curve_samples.h"
#include "core/formula_records.h"

class ScaleT;

// LineDAta holds func's values at the x of every pixel column (Scale.Xvalue). Where a domain
// interval starts or ends between two columns, the edge is found by bisection on func, and the
// column nearer to it takes the value at the edge (its x is not changed). A single undefined
// column between defined ones is not an edge.
void YfxHosei(const ScaleT& Scale, const TTarvikfunction& func, TAValue& LineDAta);
