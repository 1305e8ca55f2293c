/*
 * Draws polylines and polygons with the current pen's dash style, using a geometric pen with
 * chosen end caps when the pen is wide enough to need one. DrawStyledLine is the one drawing path:
 * it copies the pen and brush, lets SetGeometricPen change them, draws, and puts both back.
 * DrawStyledPolygon fills first with an invisible pen, then closes the outline and sends it
 * through DrawStyledLine. LineStylePen maps stored style numbers to pen styles.
 */
#include "core/styled_lines.h"

#include "core/document_options.h"

#include <vector>

TPenStyle LineStylePen(std::uint8_t Style) {
    // Style 1 and every number above 4 fall to the default, so an unknown stored style draws solid
    // rather than invisible.
    switch (Style) {
    case 0: return psClear;
    case 2: return psDash;
    case 3: return psDot;
    case 4: return psDashDot;
    default: return psSolid;
    }
}

bool SetGeometricPen(TCanvas& Canvas, std::uint32_t EndCap) {
    // The brush is cleared before any early return, so every call leaves it clear and unhatched
    // whether or not the pen changed.
    Canvas.Brush.Style = bsClear;
    Canvas.Brush.Bitmap = nullptr;
    // A solid pen needs no geometric conversion unless capStyle asks for flat ends.
    if (Canvas.Pen.Style == psSolid && !capStyle) return false;
    if (Canvas.Pen.Width <= 1 || Canvas.Pen.Color == clWhite) return false;
    Canvas.Pen.Geometric = true;
    // capStyle overrides the EndCap argument; any EndCap other than the flat and square codes
    // gives round ends.
    if (capStyle)
        Canvas.Pen.EndCap = pecFlat;
    else if (EndCap == PS_ENDCAP_FLAT)
        Canvas.Pen.EndCap = pecFlat;
    else if (EndCap == PS_ENDCAP_SQUARE)
        Canvas.Pen.EndCap = pecSquare;
    else
        Canvas.Pen.EndCap = pecRound;
    return true;
}

void DrawStyledLine(TCanvas& Canvas, std::span<const TPoint> Points, std::uint32_t EndCap) {
    // Checked before anything is saved, so a clear or white pen leaves pen and brush untouched and
    // nothing is drawn.
    if (Canvas.Pen.Style == psClear || Canvas.Pen.Color == clWhite) return;
    // Copies are needed because SetGeometricPen changes pen and brush whether or not it returns
    // true.
    const TPen pen = Canvas.Pen;
    const TBrush brush = Canvas.Brush;
    SetGeometricPen(Canvas, EndCap);
    Canvas.Polyline(Points);
    Canvas.Pen = pen;
    Canvas.Brush = brush;
}

void DrawStyledPolyline(TCanvas& Canvas, std::span<const TPoint> Points) {
    DrawStyledLine(Canvas, Points, PS_ENDCAP_ROUND);
}

void DrawStyledPolygon(TCanvas& Canvas, std::span<const TPoint> Points) {
    // Points.front() below needs at least one point.
    if (Points.empty()) return;
    // The name reads as the opposite of the value: noFill is true only for a solid white brush,
    // and only then is the fill step skipped.
    const bool noFill = Canvas.Brush.Color == clWhite && Canvas.Brush.Style == bsSolid;
    if (!noFill) {
        const TPen pen = Canvas.Pen;
        // A clear pen keeps Polygon from drawing its own unstyled outline over the fill, and the
        // styled outline follows below.
        Canvas.Pen.Style = psClear;
        Canvas.Pen.Color = clWhite;
        Canvas.Polygon(Points);
        Canvas.Pen = pen;
    }
    // The outline repeats the first point at the end, so a triangle of 3 points becomes a polyline
    // of 4 that returns to its start.
    std::vector<TPoint> closed(Points.begin(), Points.end());
    closed.push_back(Points.front());
    DrawStyledLine(Canvas, closed, PS_ENDCAP_ROUND);
}

TpointE PointE(Extended x, Extended y) {
    return TpointE{x, y};
}
