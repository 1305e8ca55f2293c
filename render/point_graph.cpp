/*
 * Draws the point slots' marks, circles and pairs of horizontal or vertical lines, with their
 * labels, on the graph canvas and on the after-image canvas. DrawPntGraph turns each visible
 * slot's world position into fractional view pixels and stores it with the slot's value and
 * pattern in a SlotPainter. The painter then draws the mark, then the figure's fill and outline,
 * and finally the label. Drag marks appear only on the graph canvas, and only while DraggableView
 * is on and Dragable allows that way. DrawPntGraph2 paints hollow point marks again afterwards, in
 * copy mode.
 */
#include "render/point_graph.h"

#include "coords/view_coord.h"
#include "core/brush_pattern.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/line_widths.h"
#include "core/palette.h"
#include "core/styled_lines.h"
#include "core/ui_scale.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "render/curve_pens.h"
#include "render/ellipses.h"
#include "render/object_label.h"
#include "render/point_drag.h"

#include <algorithm>

namespace {

constexpr TColor NoColor = 0xFFFFFF; // a colour slot set to white is not drawn

TPenMode CurveMode() {
    return static_cast<TPenMode>(CurvePenMode);
}

// Fractional view coordinates are rounded and clamped, so a far-off point still gives a
// representable pixel.
int RC(Extended v) {
    return RoundClampViewCoord(v);
}

// The ellipse around (fx, fy) with radius r, every corner clamped to the view limits.
void MarkEllipse(TCanvas& canvas, Extended fx, Extended fy, Extended r) {
    canvas.Ellipse(RC(fx - r), RC(fy - r), RC(fx + r), RC(fy + r));
}

// One slot's drawing: its value and its position in fractional output pixels.
struct SlotPainter {
    // This is filled per slot by DrawPntGraph. The figure fields stay 0 for kinds that do not use
    // them.
    ScaleT& S;
    const TPointValue& v;
    int ptn = 0;
    Extended fx = 0, fy = 0;   // the point
    Extended rx = 0, ry = 0;   // kind 2: the radius on each axis
    Extended px2 = 0, py2 = 0; // kinds 3, 4: the second line

    // The radius is scaled at a hundred times its size and divided back, so a fractional width
    // keeps two decimals through the integer scaling. A hollow mark has a pen of width 0 and a
    // NoColor brush. The centre of a circle is filled even when its style is hollow.
    void DrawPointMark(TCanvas& canvas, TColor colour, bool marked) const {
        const bool hollow = v.PStyle != 0;
        const Extended r =
            Extended(ScaleByResolution(100 * Extended(PWidthPxOfPointValueF(v)))) / 100;
        canvas.Pen.Color = OutputColor(colour);
        canvas.Pen.Width = hollow ? 0 : 1;
        canvas.Pen.Style = psSolid;
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Bitmap = nullptr;
        canvas.Brush.Color = (v.kind == pkCircle || !hollow) ? OutputColor(colour) : NoColor;
        MarkEllipse(canvas, fx, fy, r);
        if (!marked) return;
        // A light disc around the mark: under the mask mode the mark stays and a halo shows.
        const Extended R = r + 6 * UIScale;
        canvas.Pen.Color = AdjustBrightness(colour, 0.85L);
        canvas.Brush.Color = canvas.Pen.Color;
        MarkEllipse(canvas, fx, fy, R);
    }

    void SetFigurePen(TCanvas& canvas, TColor penColour, TColor brushColour, int w) const {
        canvas.Pen.Color = OutputColor(penColour);
        canvas.Pen.Width = ScaleByResolution(w);
        canvas.Pen.Mode = CurveMode();
        canvas.Pen.Style = LineStylePen(v.Lstyle);
        canvas.Brush.Color = OutputColor(brushColour);
    }

    // The pen is NoColor, so only the fill shows. A NoColor fill leaves the brush clear and draws
    // nothing. The horizontal and vertical bands run 10 view pixels past each side of the view.
    // The bands add 1 at the high end, so two lines on the same row still fill that row: 50 and 50
    // give 50..51.
    void DrawFigureFill(TCanvas& canvas, TColor fillColour, int w) const {
        SetFigurePen(canvas, NoColor, fillColour, w);
        if (fillColour == NoColor) {
            canvas.Brush.Style = bsClear;
            return;
        }
        TBitmap pattern;
        SetBrushPattern(ptn, canvas.Brush, pattern);
        switch (v.kind) {
        case pkCircle:
            ellipse1(S, canvas, fx - rx, fy - ry, fx + rx + 1, fy + ry + 1);
            break;
        case pkHorizontalLines: {
            const int y1 = RC(fy), y2 = RC(py2);
            const int lo = std::min(y1, y2), hi = std::max(y1, y2);
            canvas.Rectangle(ScaleByResolution(S.x.VLow - 10), lo,
                             ScaleByResolution(S.x.VHigh + 10), hi + 1);
            break;
        }
        case pkVerticalLines: {
            const int x1 = RC(fx), x2 = RC(px2);
            const int lo = std::min(x1, x2), hi = std::max(x1, x2);
            canvas.Rectangle(lo, ScaleByResolution(S.y.VLow - 10), hi + 1,
                             ScaleByResolution(S.y.VHigh + 10));
            break;
        }
        default:
            break;
        }
        // The brush is reset while pattern still exists, so the canvas keeps nothing of this
        // call's pattern.
        canvas.Brush = TBrush{};
    }

    void HorizontalLine(TCanvas& canvas, int row) const {
        canvas.MoveTo(ScaleByResolution(S.x.VLow), row);
        canvas.LineTo(ScaleByResolution(S.x.VHigh), row);
    }
    void VerticalLine(TCanvas& canvas, int column) const {
        canvas.MoveTo(column, ScaleByResolution(S.y.VLow));
        canvas.LineTo(column, ScaleByResolution(S.y.VHigh));
    }

    // The styled pen is saved before SetGeometricPen and put back at the end, so the drag bands do
    // not leave their width or colour on the canvas. The first band is 10 scaled pixels wider than
    // the line and marks the first line of a pair. The second band is 8 wider and marks the circle
    // or the second line.
    void DrawFigureOutline(TCanvas& canvas, TColor colour, int w, bool secondMark,
                           bool firstMark) const {
        canvas.Brush.Style = bsSolid;
        canvas.Pen.Style = LineStylePen(v.Lstyle);
        canvas.Pen.Color = OutputColor(colour);
        canvas.Pen.Width = ScaleByResolution(w);
        const TPen kept = canvas.Pen;
        SetGeometricPen(canvas, 0);
        switch (v.kind) {
        case pkCircle:
            ellipse1(S, canvas, fx - rx, fy - ry, fx + rx + 1, fy + ry + 1);
            break;
        case pkHorizontalLines:
            HorizontalLine(canvas, RC(fy));
            HorizontalLine(canvas, RC(py2));
            break;
        case pkVerticalLines:
            VerticalLine(canvas, RC(fx));
            VerticalLine(canvas, RC(px2));
            break;
        default:
            break;
        }
        // Drag marks: a light, wide band over the line that can be dragged.
        auto markPen = [&](int extra) {
            canvas.Pen.Color = AdjustBrightness(colour, 0.85L);
            canvas.Pen.Style = psSolid;
            canvas.Pen.Width = ScaleByResolution(Scaled(extra) + w);
            SetGeometricPen(canvas, 0);
        };
        if (firstMark) {
            markPen(10);
            if (v.kind == pkHorizontalLines) HorizontalLine(canvas, RC(fy));
            if (v.kind == pkVerticalLines) VerticalLine(canvas, RC(fx));
        }
        if (secondMark) {
            markPen(8);
            if (v.kind == pkCircle)
                ellipse1(S, canvas, fx - rx, fy - ry, fx + rx + 1, fy + ry + 1);
            if (v.kind == pkHorizontalLines) HorizontalLine(canvas, RC(py2));
            if (v.kind == pkVerticalLines) VerticalLine(canvas, RC(px2));
        }
        canvas.Pen = kept;
    }
};

// Curves and sequences reach here as the point at their parameter's value (kind 1); their
// curves come from the locus drawer.
bool HasPointMark(std::uint8_t kind) {
    return kind == pkPoint || kind == pkCircle;
}

} // namespace

// Only visible slots are drawn, and empty and equation kinds are skipped. When AimageOnly is set,
// nothing touches GCanvas. Every slot's label is drawn at its point, even for line pairs.
void DrawPntGraph(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, TPntValue Dpntvalue,
                  bool AImageOn, bool AimageOnly) {
    if (!AimageOnly) GCanvas.Pen.Mode = CurveMode();
    Acanvas.Pen.Mode = CurveMode();
    for (int i = 1; i <= 22; ++i) {
        const TPointFunction& f = PntFunctions[i];
        const TPointValue& v = Dpntvalue[i];
        if (!f.visible || v.kind == pkEmpty || v.kind == pkEquation) continue;
        const TpointE p = S.WtoVE(v.pxv, v.Pyv);
        SlotPainter d{S, v, f.PtnNo, p.x, p.y};

        if (HasPointMark(v.kind)) {
            // A mark whose colour is NoColor is left off the graph canvas. It still gets a halo
            // when it can be dragged in x, in y or by its parameter.
            if (!AimageOnly && v.PColorNo != NoColor) {
                const bool marked =
                    DraggableView && (Dragable(1, i) || Dragable(2, i) || Dragable(4, i));
                d.DrawPointMark(GCanvas, v.PColorNo, marked);
            }
            // The after-image copy is always drawn without a halo.
            if (AImageOn || v.PAImage)
                d.DrawPointMark(Acanvas, AfterImageColor(v.PColorNo), false);
        }

        // A circle converts its world radius Prv separately on each axis, so unequal axis scales
        // draw an ellipse. Line pairs convert Prv on both axes for the second line: horizontal
        // lines use py2 and vertical lines use px2.
        if (v.kind >= pkCircle && v.kind <= pkVerticalLines) {
            TColor c;
            int w;
            bool aimage, firstMark = false;
            const bool secondMark = DraggableView && Dragable(5, i);
            if (v.kind == pkCircle) {
                c = v.RcolorNo;
                w = RWidthPxOfPointValue(v);
                aimage = AImageOn || v.RAImage;
                d.rx = S.x.WtoVRE(v.Prv);
                d.ry = S.y.WtoVRE(v.Prv);
            } else {
                c = v.PColorNo;
                w = PWidthPxOfPointValue(v);
                aimage = AImageOn || v.PAImage;
                firstMark = DraggableView && (Dragable(1, i) || Dragable(2, i));
                d.px2 = S.x.WtoVE(v.Prv);
                d.py2 = S.y.WtoVE(v.Prv);
            }
            if (!AimageOnly) d.DrawFigureFill(GCanvas, v.DcolorNo, w);
            // With AimgOfPaint, the fill is copied in the after-image colour. Otherwise only a
            // circle sets its after-image pen, in radius colour and width, with a clear brush.
            if (aimage) {
                if (AimgOfPaint) {
                    d.DrawFigureFill(Acanvas, AfterImageColor(v.DcolorNo), w);
                } else if (v.kind == pkCircle) {
                    d.SetFigurePen(Acanvas, AfterImageColor(v.RcolorNo), NoColor,
                                   RWidthPxOfPointValue(v));
                    Acanvas.Brush.Style = bsClear;
                }
            }
            if (!AimageOnly && c != NoColor)
                d.DrawFigureOutline(GCanvas, c, w, secondMark, firstMark);
            if (aimage) d.DrawFigureOutline(Acanvas, AfterImageColor(c), w, false, false);
        }

        // After each label the pen mode goes back to the curve mode, ready for the next slot.
        const int lx = RC(d.fx), ly = RC(d.fy);
        if (!AimageOnly) {
            DrawObjectLabel(GCanvas, v.LabelPos, lx, ly, v.kind, i, f.Caption, false);
            GCanvas.Pen.Mode = CurveMode();
        }
        if (AImageOn || v.LabelAimage) {
            DrawObjectLabel(Acanvas, v.LabelPos, lx, ly, v.kind, i, f.Caption, true);
            Acanvas.Pen.Mode = CurveMode();
        }
    }
    // The graph pen is restored only when it was used. The after-image canvas always ends in copy
    // mode.
    if (!AimageOnly) RestoreCurvePen(GCanvas);
    Acanvas.Pen.Mode = pmCopy;
}

void DrawPntGraph2(ScaleT& S, TCanvas& GCanvas) {
    GCanvas.Pen.Mode = pmCopy;
    for (int i = 1; i <= 22; ++i) {
        const TPointValue& v = S.Pntvalue[i];
        // Only hollow marks of point kind that have a colour are repainted.
        if (!PntFunctions[i].visible || v.kind != pkPoint || v.PStyle == 0 ||
            v.PColorNo == NoColor)
            continue;
        const TpointE p = S.WtoVE(v.pxv, v.Pyv);
        // The mark's box is clamped before rounding: a point far outside the view stays a
        // harmless off-screen ellipse.
        const int s = ScaleByResolution(2 * Extended(PWidthPxOfPointValueF(v)));
        // The radius is half the scaled diameter: s = 8 gives r = 4.
        const Extended r = Round(Extended(s) / 2);
        GCanvas.Pen.Color = OutputColor(v.PColorNo);
        GCanvas.Pen.Style = psSolid;
        // Points of width 2 or more get a pen of width 2, the others a pen of width 1, before both
        // are scaled.
        GCanvas.Pen.Width = ScaleByResolution(ScaledPenWidth(1, v.PWidth >= 2 ? 2 : 1));
        GCanvas.Brush = TBrush{NoColor, bsSolid, nullptr};
        MarkEllipse(GCanvas, p.x, p.y, r);
    }
    RestoreCurvePen(GCanvas);
}
