// Wide strokes and filled outlines rasterised as row spans straight into a coverage mask.
// Coordinates are in pixels with integer points on pixel centres; a pixel is covered when the
// point 1/32 right of and below its centre lies inside the shape, so that an edge running
// through pixel centres takes the pixels at its start and leaves those at its end.
#pragma once

#include "platform/canvas_types.h"
#include "platform/coverage_mask.h"

#include <QList>
#include <QPointF>
#include <QPolygonF>

#include <span>
#include <vector>

struct WidePenShape {
    enum Cap : std::uint8_t { Flat, Square, Round };
    double width = 3;
    Cap cap = Round;
    // On and off lengths in units of the width, starting with on; empty for a solid pen.
    std::vector<double> dashes;
};

// Marks the stroke of the polyline (closed: back to its first point) with round joins.
void StrokePolyline(CoverageMask& mask, std::span<const QPointF> points, bool closed,
                    const WidePenShape& pen, const TRect& clip, std::uint8_t code);

// Marks the inside of the closed polygons by the alternate (odd-even) rule.
void FillPolygons(CoverageMask& mask, const QList<QPolygonF>& polygons, const TRect& clip,
                  std::uint8_t code);
