// The boundary pass of a relation with several conditions: each condition's zero line drawn
// only where it bounds the region (or, for an equation, where it lies in a curve zone outside
// the region), read from the summary marks the region pass left.
#pragma once

#include "core/formula_records.h"
#include "platform/canvas.h"
#include "render/relation_scan.h"

class ScaleT;

// Traces the zero line of Working (left side - right side of a condition whose comparison is
// Rel, 0 for an equation or a bare expression) and draws the pieces of the cells where the
// nine summary marks around the cell's lower right pixel add up to N: 16 <= N < 144 for an
// inequality (some but not all inside), 1 <= N < 16 otherwise (in a curve zone, none inside).
// The pieces are joined into polylines and drawn with the canvases' pens.
void ScanCfnBoundary(ScaleT& Scale, TCanvas& GCanvas, TCanvas& Acanvas,
                     const TTarvikfunction& Working, char16_t Rel, bool Recorded, bool AimageOnly,
                     const TPlotPixels& Summary);
