/*
 * Holds the shared curve buffer. Init sets the targets and the mode, Lineto collects pixel points,
 * and Moveto or SendData flush the piece to the after-image canvas first and then to the graph
 * canvas. A fill closes the piece by appending closing points for a moment, paints the polygon
 * with the pen cleared, and cuts the buffer back before the stroke.
 */
#include "render/polyline_buffer.h"

#include "core/document_options.h"
#include "core/polyline_join.h"
#include "core/start_globals.h"
#include "core/styled_lines.h"

TVPolyLine PolyLineBuffer;

namespace {

// A brush paints something unless it is clear or plain white; a pattern always paints.
bool BrushFills(const TBrush& brush) {
    return brush.Bitmap || (brush.Style != bsClear && brush.Color != clWhite);
}

// White is how callers say "not on this canvas".
bool PenStrokes(const TPen& pen) {
    return pen.Color != clWhite && pen.Style != psClear;
}

} // namespace

TVPolyLine::TVPolyLine() {
    // Room for 5000 points up front, so usual pieces grow without reallocating.
    Larray.reserve(5000);
}

void TVPolyLine::Init(TCanvas* GCanvas, TCanvas* Acanvas, bool AIon1, bool AimageOnly,
                      std::uint8_t DrawMode1, std::uint8_t Ftype, int x0, int y0) {
    Larray.clear();
    GImagecanvas = GCanvas;
    AImagecanvas = Acanvas;
    AIOn = AIon1;
    AIonly = AimageOnly;
    DrawMode = DrawMode1;
    FigType = Ftype;
    xo = x0;
    yo = y0;
}

void TVPolyLine::Moveto(int px, int py) {
    SendData();
    // The new piece starts with this point, so a following Lineto draws from it.
    Lineto(px, py);
}

void TVPolyLine::SendData() {
    if (Larray.size() >= 2) {
        if (AIOn && AImagecanvas) {
            // With AimgOfPaint the after-image gets the same fill and stroke as the graph;
            // otherwise it gets only the styled line, whatever DrawMode and its pen colour are.
            if (AimgOfPaint)
                DrawBufferedLine(*AImagecanvas);
            else
                DrawStyledPolyline(*AImagecanvas, Larray);
        }
        if (!AIonly && GImagecanvas) DrawBufferedLine(*GImagecanvas);
    }
    Larray.clear();
}

void TVPolyLine::DrawBufferedLine(TCanvas& canvas) {
    const std::size_t n = Larray.size();
    if ((DrawMode & Fill) && BrushFills(canvas.Brush)) {
        const TPoint first = Larray.front(), last = Larray.back();
        switch (FigType) {
        // Example, CloseToRow: a piece from (10, 50) to (90, 40) with yo = 100 gains (90, 100) and
        // (10, 100), closing it down to that row.
        case CloseToPoint: Lineto(xo, yo); break;
        case CloseToRow:
            Lineto(last.x(), yo);
            Lineto(first.x(), yo);
            break;
        case CloseToColumn:
            Lineto(xo, last.y());
            Lineto(xo, first.y());
            break;
        default: break;
        }
        const TPenStyle style = canvas.Pen.Style;
        // The pen is cleared so that the closing edges are not outlined. resize(n) then drops the
        // closing points, so the stroke and the next canvas see only the curve.
        canvas.Pen.Style = psClear;
        canvas.Polygon(Larray);
        canvas.Pen.Style = style;
        Larray.resize(n);
    }
    if ((DrawMode & Stroke) && PenStrokes(canvas.Pen)) {
        // Magnified output makes nearly collinear neighbours common; the screen draws every point.
        if (PrintMagnification != 1 && Larray.size() >= 3) ReducePolyline(Larray);
        DrawStyledPolyline(canvas, Larray);
    }
}
