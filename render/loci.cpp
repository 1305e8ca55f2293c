#include "render/loci.h"

#include "coords/scale.h"
#include "coords/view_coord.h"
#include "core/brush_pattern.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/line_widths.h"
#include "core/palette.h"
#include "core/styled_lines.h"
#include "engine/column_continuity.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "render/curve_pens.h"
#include "render/polyline_buffer.h"

#include <cmath>
#include <vector>

namespace {

constexpr TColor NoColor = 0xFFFFFF; // a colour slot set to white is not drawn

bool IsCurveKind(std::uint8_t kind) {
    return kind >= pkPolarCurve && kind <= pkPointSequence;
}

bool HasPosition(std::uint8_t kind) {
    return kind == pkPoint || kind == pkCircle;
}

// The samples of one curve in output pixels, clamped to the view limits; Out marks a sample
// that had to be clamped, whose steps are clipped before they are drawn.
struct PixelSamples {
    std::vector<TPoint> At;
    std::vector<bool> Out;

    void Map(ScaleT& S, const Tlocus& L) {
        const std::size_t n = static_cast<std::size_t>(L.lastPointNo) + 1;
        At.assign(n, TPoint{});
        Out.assign(n, false);
        const Extended limit = ViewCoordLimit();
        // WtoV of each axis, with its clamp test, in one pass: a curve maps thousands of samples.
        auto pixel = [limit](Extended v, bool& out) {
            if (v >= -limit && v <= limit) return static_cast<int>(std::lrint(v));
            out = true;
            return RoundClampViewCoord(v);
        };
        for (int k = 1; k <= L.lastPointNo; ++k) {
            const TLocusPoint& p = L.Pdata[k];
            if (!p.effective) continue;
            bool out = false;
            const int px = pixel(S.x.WtoVE(p.pxv), out);
            const int py = pixel(S.y.WtoVE(p.Pyv), out);
            const std::size_t j = static_cast<std::size_t>(k);
            At[j] = TPoint{px, py};
            Out[j] = out;
        }
    }
};

PixelSamples& Samples() {
    static PixelSamples s;
    return s;
}

// The fill of a curve on one canvas: the colour with the slot's pattern, or a clear brush when
// the colour is white. The pattern bitmap lives until the curve is drawn.
void SetFillBrush(TCanvas& canvas, TColor colour, int PtnNo, TBitmap& pattern) {
    canvas.Brush.Color = OutputColor(colour);
    canvas.Brush.Bitmap = nullptr;
    if (colour == NoColor)
        canvas.Brush.Style = bsClear;
    else
        SetBrushPattern(PtnNo, canvas.Brush, pattern);
}

// The curve through the buffer: pieces break where a sample is undefined or the column
// evaluator saw a break (not between the samples of a sequence), and a step to or from a
// clamped sample is clipped and drawn as a piece of its own.
void DrawLocusCurve(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, const TPointFunction& P,
                    const Tlocus& L, bool recorded, bool AimageOnly) {
    TBitmap gPattern, aPattern;
    if (recorded) SetFillBrush(Acanvas, AfterImageColor(P.DcolorNo), P.PtnNo, aPattern);
    if (!AimageOnly) SetFillBrush(GCanvas, P.DcolorNo, P.PtnNo, gPattern);
    PolyLineBuffer.Init(&GCanvas, &Acanvas, recorded, AimageOnly,
                        TVPolyLine::Stroke | TVPolyLine::Fill, P.FigType, S.x.WtoV(0), S.y.WtoV(0));
    const PixelSamples& px = Samples();
    bool prevEffective = false, prevOut = false;
    for (int k = 1; k <= L.lastPointNo; ++k) {
        const TLocusPoint& p = L.Pdata[k];
        if (!p.effective) {
            prevEffective = false;
            continue;
        }
        const std::size_t j = static_cast<std::size_t>(k);
        const TPoint at = px.At[j];
        if (!prevEffective) {
            PolyLineBuffer.Moveto(at.x(), at.y());
        } else if (P.kind != pkPointSequence && (L.continue_[k] & CertainBreak)) {
            PolyLineBuffer.Moveto(at.x(), at.y());
        } else if (prevOut || px.Out[j]) {
            const TLocusPoint& q = L.Pdata[k - 1];
            TPoint a, b;
            S.GetWtoVSeg(1, a, b, p.pxv, p.Pyv, q.pxv, q.Pyv);
            PolyLineBuffer.Moveto(a.x(), a.y());
            PolyLineBuffer.Lineto(b.x(), b.y());
            PolyLineBuffer.SendData();
            PolyLineBuffer.Moveto(at.x(), at.y());
        } else {
            PolyLineBuffer.Lineto(at.x(), at.y());
        }
        prevEffective = true;
        prevOut = px.Out[j];
    }
    PolyLineBuffer.SendData();
    Acanvas.Brush.Bitmap = nullptr;
    GCanvas.Brush.Bitmap = nullptr;
}

// A disc at every defined sample: filled in the colour, or white with a rim in the colour for
// a hollow mark. The rim is solid whatever the curve's line style, so that a sequence drawn
// without lines still shows its hollow marks.
void DrawSequenceMarks(TCanvas& canvas, const Tlocus& L, const TPointValue& v, bool hollow,
                       TColor colour) {
    canvas.Pen.Color = colour;
    canvas.Pen.Width = hollow ? 0 : 1;
    canvas.Pen.Style = psSolid;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Bitmap = nullptr;
    canvas.Brush.Color = hollow ? NoColor : colour;
    const int r = static_cast<int>(
        Round(Extended(ScaleByResolution(2 * Extended(PWidthPxOfPointValueF(v)))) / 2));
    const PixelSamples& px = Samples();
    for (int k = 1; k <= L.lastPointNo; ++k) {
        if (!L.Pdata[k].effective) continue;
        const TPoint at = px.At[static_cast<std::size_t>(k)];
        canvas.Ellipse(at.x() - r, at.y() - r, at.x() + r, at.y() + r);
    }
}

void SetTracePen(TCanvas& canvas, const TPointValue& p) {
    canvas.Pen.Color = OutputColor(AfterImageColor(p.PColorNo));
    canvas.Pen.Width = ScaleByResolution(LwidthPxOfPointValue(p));
    canvas.Pen.Mode = static_cast<TPenMode>(CurvePenMode);
    canvas.Pen.Style = psSolid;
}

} // namespace

void DrawLocus(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, const TPntValue& Previous,
               const TPntValue& Current, bool AimageOnly) {
    for (int i = 1; i <= MaxPoints; ++i) {
        const TPointValue& p = Current[i];
        const TPointValue& q = Previous[i];
        if (!PntFunctions[i].visible || !HasPosition(p.kind) || !HasPosition(q.kind)) continue;
        if (p.Lwidth == 0 || p.Lwidth == 255) continue;
        TPoint a, b;
        S.GetWtoVSeg(1, a, b, p.pxv, p.Pyv, q.pxv, q.Pyv);
        SetTracePen(Acanvas, p);
        Acanvas.MoveTo(a.x(), a.y());
        Acanvas.LineTo(b.x(), b.y());
        if (AimageOnly) continue;
        SetTracePen(GCanvas, p);
        GCanvas.MoveTo(a.x(), a.y());
        GCanvas.LineTo(b.x(), b.y());
    }
    RestoreCurvePen(Acanvas);
    if (!AimageOnly) RestoreCurvePen(GCanvas);
}

void DrawLocusEquation(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, bool AImageOn,
                       bool AimageOnly) {
    for (int i = 1; i <= MaxPoints; ++i) {
        const TPointFunction& P = PntFunctions[i];
        AImgPntColors[i] = NoColor;
        AImgPntDColors[i] = NoColor;
        if (!IsCurveKind(P.kind)) continue;
        const bool curveRecorded = AImageOn || (CanAImg && P.RAImage);
        const bool marksRecorded = AImageOn || (CanAImg && P.PAImage);
        // The second colour of a point sequence whose marks are recorded is the marks' colour:
        // the replay draws a sequence's marks from it, and so do the data panel's rows.
        if (curveRecorded) AImgPntColors[i] = P.RcolorNo;
        if (P.kind == pkPointSequence && marksRecorded)
            AImgPntDColors[i] = P.PColorNo;
        else if (curveRecorded)
            AImgPntDColors[i] = P.DcolorNo;
        if (!P.visible) continue;
        const Tlocus& L = S.LocusValue[i];
        Samples().Map(S, L);
        const int w = ScaleByResolution(RWidthPxOfPoint(P));
        const TPenStyle style = LineStylePen(P.Lstyle);
        SetCurvePen(Acanvas, curveRecorded ? AfterImageColor(P.RcolorNo) : NoColor, w, style);
        if (!AimageOnly) SetCurvePen(GCanvas, P.RcolorNo, w, style);
        DrawLocusCurve(S, GCanvas, Acanvas, P, L, curveRecorded, AimageOnly);
        if (P.kind == pkPointSequence && P.PColorNo != NoColor) {
            const TPointValue& v = S.Pntvalue[i];
            const bool hollow = P.PStyle != 0;
            if (!AimageOnly) DrawSequenceMarks(GCanvas, L, v, hollow, OutputColor(P.PColorNo));
            if (marksRecorded)
                DrawSequenceMarks(Acanvas, L, v, hollow, OutputColor(AfterImageColor(P.PColorNo)));
        }
    }
    RestoreCurvePen(Acanvas);
    if (!AimageOnly) RestoreCurvePen(GCanvas);
}
