/*
 * Marks hover targets on the graph window's paint-box canvas: a ring for a point, or a line across
 * the whole view for a line pair or an axis. The lines span the view's pixel bounds on the other
 * axis. ShowPoint saves and restores both pen colour and width around its drawing and calls
 * ShowPointsub for points and circles, which restores only the width.
 */
#include "render/hover_marks.h"

#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/segment_records.h"
#include "core/ui_scale.h"
#include "platform/canvas.h"

namespace {

constexpr TColor HighlightColor = 0x55AAAA;

void HorizontalLine(ScaleT& S, TCanvas& c, int row) {
    c.MoveTo(S.x.VLow, row);
    c.LineTo(S.x.VHigh + 1, row);
}

void VerticalLine(ScaleT& S, TCanvas& c, int column) {
    c.MoveTo(column, S.y.VLow);
    c.LineTo(column, S.y.VHigh + 1);
}

// The line of the x axis (250) or the y axis (251).
void AxisLine(ScaleT& S, TCanvas& c, int axis) {
    if (axis == XAxisVertex) HorizontalLine(S, c, S.y.WtoV(0));
    if (axis == YAxisVertex) VerticalLine(S, c, S.x.WtoV(0));
}

} // namespace

void ShowPoint(ScaleT& S, int Pntno) {
    TCanvas* c = GraphAreaForm().PaintBoxCanvas();
    if (!c) return;
    const TColor color = c->Pen.Color;
    const int width = c->Pen.Width;
    c->Pen.Color = HighlightColor;
    c->Pen.Width = ScaledPenWidth(1, 6);
    if (Pntno == XAxisVertex || Pntno == YAxisVertex) {
        AxisLine(S, *c, Pntno);
    } else if (Pntno >= 1 && Pntno <= 22) {
        const TPointValue& v = S.Pntvalue[Pntno];
        switch (v.kind) {
        case pkPoint:
        case pkCircle: ShowPointsub(S, S.WtoV(v.pxv, v.Pyv)); break;
        case pkHorizontalLines: HorizontalLine(S, *c, S.y.WtoV(v.Pyv)); break;
        case pkVerticalLines: VerticalLine(S, *c, S.x.WtoV(v.pxv)); break;
        default: break;
        }
    }
    c->Pen.Color = color;
    c->Pen.Width = width;
}

void ShowPointsub(ScaleT& S, TPoint Pntpos) {
    TCanvas* c = GraphAreaForm().PaintBoxCanvas();
    if (!c || (Pntpos.x() == -100 && Pntpos.y() == -100)) return;
    const int axis = GraphAreaForm().VertexPickAxis();
    // While the vertex pick is over an axis, that whole axis is lit instead of a ring, whatever
    // Pntpos is.
    if (axis == XAxisVertex || axis == YAxisVertex) {
        AxisLine(S, *c, axis);
        return;
    }
    // Only the width is saved here: the colour stays the caller's, which ShowPoint sets to the
    // highlight colour.
    const int width = c->Pen.Width;
    const int r = ScaledPenWidth(1, 6);
    c->Pen.Width = ScaledPenWidth(1, 4);
    // The ring's bounding box is 2r on a side, centred on Pntpos.
    c->Ellipse(Pntpos.x() - r, Pntpos.y() - r, Pntpos.x() + r, Pntpos.y() + r);
    c->Pen.Width = width;
}
