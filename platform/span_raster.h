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

// Receives the pixels x0..x1-1 of row y of a shape, already clipped.
class SpanSink {
public:
    virtual void Span(int y, int x0, int x1) = 0;

protected:
    ~SpanSink() = default;
};

// Writes each span into a coverage mask with one code.
class MaskSpans final : public SpanSink {
public:
    MaskSpans(CoverageMask& m, std::uint8_t c) : mask(m), code(c) {}
    void Span(int y, int x0, int x1) override { mask.Fill(y, x0, x1, code); }

private:
    CoverageMask& mask;
    std::uint8_t code;
};

// The stroke of the polyline (closed: back to its first point) with round joins. Its spans may
// overlap where segments, joins and dashes meet.
void StrokePolyline(SpanSink& out, std::span<const QPointF> points, bool closed,
                    const WidePenShape& pen, const TRect& clip);

// The solid stroke of one segment a->b with its caps, as one span per row.
void StrokeSegment(SpanSink& out, QPointF a, QPointF b, const WidePenShape& pen, const TRect& clip);

// The inside of the closed polygons by the alternate (odd-even) rule, as disjoint spans.
void FillPolygons(SpanSink& out, const QList<QPolygonF>& polygons, const TRect& clip);
