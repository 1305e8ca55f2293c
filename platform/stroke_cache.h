// The spans of long wide strokes, kept between redraws. A drag redraws every curve although
// most of them did not move; a curve stroked again with the same points, pen and clip gets
// the spans it got last time instead of having its outline rasterised again.
#pragma once

#include "platform/span_raster.h"

#include <span>
#include <vector>

struct StrokeRun {
    int y, x0, x1;
};

// Polylines shorter than this are stroked afresh: their outline costs less than the look-up.
inline constexpr std::size_t kCachedStrokePoints = 16;

// The stroke of the polyline: the runs StrokePolyline gives, in its order, overlaps included
// (a stroke drawn anew costs no more than before). Valid until the next call.
const std::vector<StrokeRun>& CachedStrokeRuns(std::span<const QPointF> points, bool closed,
                                               const WidePenShape& pen, const TRect& clip);
