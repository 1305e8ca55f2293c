/*
 * Draws connected figures. SegmentShow gets a figure's pixel geometry from GetEndPointPos. It then
 * picks pen and brush colours for one of three passes: the draggable band, the current drawing or
 * the after-image. It draws the shape by figure type and places the label at a point that also
 * depends on the type. SegmentsShowAll runs these passes over every figure into the graph and
 * after-image canvases and records the after-image colours. SegmentsBShowAll replays only the
 * after-images. SegmentShow restores the pen mode it changes.
 */
#include "render/connected_figures.h"

#include "coords/scale.h"
#include "coords/view_coord.h"
#include "core/brush_pattern.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/line_widths.h"
#include "core/number_utils.h"
#include "core/object_lookup.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "core/styled_lines.h"
#include "core/ui_scale.h"
#include "core/value_modes.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "render/arrow_lines.h"
#include "render/bow_curve.h"
#include "render/ellipses.h"
#include "render/object_label.h"
#include "render/segment_list.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace {

// Marker for "no fill" in SegmentShow and for an empty entry in the after-image colour lists.
constexpr TColor NoColor = 0xFFFFFF;
constexpr Extended Pi = std::numbers::pi_v<Extended>;

// Rounds to a pixel and clamps it into the range the view coordinates allow.
int RC(Extended v) {
    return RoundClampViewCoord(v);
}

// The pixel geometry of one figure as GetEndPointPos gives it.
struct FigureGeometry {
    // Number of valid points in P, the integer pixels; E holds the same points unrounded.
    int count = 0;
    TDrawPoints P;
    TDrawPointsE E;
    // World radius of an arc, converted per axis in ArcMarkOf.
    Extended rr = 0;
};

// The mark of an angle or an arc about B: the rays it runs between counter-clockwise, the
// bisector and whether the angle is zero.
struct ArcMark {
    TpointE B, start, end;
    Extended rx = 0, ry = 0, mid = 0;
    bool zero = false;
    std::uint8_t fill = ArcSector;
};

// beta is raised by 2π below alpha, so mid is the bisector of the counter-clockwise sweep from BA
// to BC. Example: alpha = 0 and beta = -π/2 give beta = 3π/2 and mid = 3π/4. Here cross = -1, so
// outside area mode 1 mid becomes 7π/4 and the ends swap, which marks the 90° angle and not the
// 270° one.
ArcMark ArcMarkOf(ScaleT& S, const TSegments& Figures, const Tsegment& seg,
                  const FigureGeometry& g) {
    Extended ax, ay, bx, by, cx, cy;
    Figures.getPos(seg.vertex[1], ax, ay);
    Figures.getPos(seg.vertex[2], bx, by);
    Figures.getPos(seg.vertex[3], cx, cy);
    const Extended ux = ax - bx, uy = ay - by;
    Extended vx = cx - bx, vy = cy - by;
    const Extended alpha = std::atan2(uy, ux);
    Extended beta = std::atan2(vy, vx);
    if (beta < alpha) beta += 2 * Pi;
    // Nearly equal rays snap together, so cross becomes 0 with dot > 0 and the mark counts as
    // zero.
    if (NearlyEqual(double(alpha), double(beta))) {
        beta = alpha;
        vx = ux, vy = uy;
    }
    const Extended cross = ux * vy - vx * uy;
    const Extended dot = ux * vx + uy * vy;
    ArcMark m;
    m.B = g.E[1];
    m.start = g.E[0];
    m.end = g.E[2];
    m.mid = (alpha + beta) / 2;
    // The counter-clockwise angle from BA to BC in area mode 1, else the smaller of the two.
    if (AreaMode != 1 && cross < 0) {
        m.mid += Pi;
        std::swap(m.start, m.end);
    }
    // Only rays pointing the same way give a zero mark; a straight angle (dot < 0) is still drawn.
    m.zero = cross == 0 && dot >= 0;
    if (seg.SegType == stAngle) {
        // An angle mark has a fixed pixel size; an arc uses its world radius per axis, so it turns
        // elliptic when the axes are scaled unequally.
        m.rx = m.ry = ScaleByResolution(ScaledMarkSizeLarge());
        m.fill = ArcSector;
    } else {
        m.rx = S.x.WtoVRE(g.rr);
        m.ry = S.y.WtoVRE(g.rr);
        m.fill = ArcBow;
    }
    return m;
}

void DrawArcMark(ScaleT& S, TCanvas& canvas, const ArcMark& m, bool filled) {
    if (m.zero) return;
    const Extended x1 = m.B.x - m.rx, y1 = m.B.y - m.ry, x2 = m.B.x + m.rx, y2 = m.B.y + m.ry;
    // The fill is drawn with a clear pen so only the sector or bow shows, then the open outline is
    // drawn over it with a clear brush.
    if (filled) {
        const TPenStyle style = canvas.Pen.Style;
        canvas.Pen.Style = psClear;
        arc1(S, canvas, x1, y1, x2, y2, m.start.x, m.start.y, m.end.x, m.end.y, m.fill);
        canvas.Pen.Style = style;
    }
    canvas.Brush.Style = bsClear;
    arc1(S, canvas, x1, y1, x2, y2, m.start.x, m.start.y, m.end.x, m.end.y, ArcOpen);
}

std::optional<TPoint> ArcLabelAnchor(const ArcMark& m) {
    // The label sits one font size, times the print magnification, beyond the radius along the
    // bisector; the sine is subtracted because pixel y runs downwards.
    const Extended R = m.rx + Round(Extended(CurrentFontSize()) * PrintMagnification);
    return TPoint{RC(m.B.x + R * std::cos(m.mid)), RC(m.B.y - R * std::sin(m.mid))};
}

// A ray's label stands two letter widths short of its far end; a ray shorter than three
// letters has none.
std::optional<TPoint> RayLabelAnchor(TCanvas& canvas, TPoint p0, TPoint p1) {
    const Extended dx = Extended(p1.x()) - p0.x(), dy = Extended(p1.y()) - p0.y();
    const Extended d = std::hypot(dx, dy);
    if (IsNearZero(d)) return std::nullopt;
    TFont& font = canvas.Font;
    // Sets the canvas font as a side effect, because the letter width is measured with it.
    font.Style = 0;
    font.Color = clBlack;
    font.SetSize(ScaleByResolution(CurrentFontSize() + 1));
    const Extended tw = TextWidthAt(QStringLiteral("W"), font);
    if (d < 3 * tw) return std::nullopt;
    // Example: d = 100 and tw = 10 give f = 0.8, an anchor 80 pixels along; d below 30 gives none.
    const Extended f = (d - 2 * tw) / d;
    return TPoint{RC(p0.x() + dx * f), RC(p0.y() + dy * f)};
}

// The pixel of the mean of the stored vertices.
TPoint MeanAnchor(ScaleT& S, const TSegments& Figures, const Tsegment& seg) {
    const int n = VertexCount(seg.vertex);
    Extended sx = 0, sy = 0;
    // The vertices are averaged in world coordinates, then converted to a pixel.
    for (int k = 1; k <= n; ++k) {
        Extended x, y;
        Figures.getPos(seg.vertex[k], x, y);
        sx += x;
        sy += y;
    }
    return TPoint{S.x.WtoV(sx / n), S.y.WtoV(sy / n)};
}

void DrawQuad(TCanvas& canvas, TPoint p0, TPoint p1) {
    // An axis-aligned rectangle in pixels from two opposite corners.
    const std::array<TPoint, 4> corners = {p0, TPoint{p1.x(), p0.y()}, p1,
                                           TPoint{p0.x(), p1.y()}};
    DrawStyledPolygon(canvas, corners);
}

} // namespace

void SegmentsSetPvalue(const TPntValue& Values) {
    Segments.SetPvalue(Values);
}

void SegmentShow(ScaleT& S, const TSegments& Figures, TCanvas& Canvas, int ItemNo, bool NowOn,
                 bool AImageOn, bool draggableview) {
    // Out-of-range numbers, hidden figures and figures without a computable position draw nothing.
    if (ItemNo < 1 || ItemNo > Figures.lastSegmentNo()) return;
    const Tsegment& seg = Figures.PItem->Data[ItemNo];
    FigureGeometry g;
    if (!seg.visible || !Figures.GetEndPointPos(S, ItemNo, g.count, g.P, g.E, g.rr)) return;
    const TPenMode keptMode = Canvas.Pen.Mode;
    // Without drawFig only the label can be drawn, as in an after-image pass for a figure that
    // records only its label.
    const bool drawFig = NowOn || seg.AImage || AImageOn;

    TColor c, d;
    // The draggable band is a dimmed, unfilled and 8 scaled pixels wider line under the figure.
    if (draggableview) {
        c = AdjustBrightness(seg.Colorno, 0.85L);
        d = NoColor;
    } else if (NowOn || AimgOfPaint) {
        c = seg.Colorno;
        d = seg.DcolorNo;
    } else {
        // Fills leave after-images only with AimgOfPaint.
        c = AfterImageColor(seg.Colorno);
        d = NoColor;
    }
    int w = LwidthPxOfSegment(seg);
    if (draggableview) w += Scaled(8);

    const TPoint p0 = g.P[0], p1 = g.P[1];
    const int type = seg.SegType;
    std::optional<ArcMark> arc;
    // Computed before drawing because both the shape and the label anchor use it.
    if (type == stAngle || type == stArc) arc = ArcMarkOf(S, Figures, seg, g);
    Tpolyline bezier;
    if (type == stBezier) Figures.getBezieCurveposSeg(S, bezier, ItemNo);

    std::optional<TPoint> anchor;
    if (drawFig) {
        // pattern is handed to SetBrushPattern with the brush and stays alive until the brush is
        // reset to default below.
        TBitmap pattern;
        Canvas.Pen.Mode = static_cast<TPenMode>(CurvePenMode);
        Canvas.Pen.Color = OutputColor(c);
        Canvas.Pen.Width = ScaleByResolution(w);
        Canvas.Pen.Style = LineStylePen(seg.Lstyle);
        if (d == NoColor) {
            Canvas.Brush = TBrush{NoColor, bsClear, nullptr};
        } else {
            Canvas.Brush.Color = OutputColor(d);
            SetBrushPattern(seg.PtnNo, Canvas.Brush, pattern);
        }
        const std::span<const TPoint> points(&g.P[0], std::size_t(g.count));
        switch (type) {
        case stSegment:
        case stLine:
        case stRay: DrawSegmentLine(Canvas, p0.x(), p0.y(), p1.x(), p1.y()); break;
        case stArrow: DrawArrowLine(Canvas, p0.x(), p0.y(), p1.x(), p1.y()); break;
        case stRectangle: DrawQuad(Canvas, p0, p1); break;
        case stPolyline: DrawStyledPolyline(Canvas, points); break;
        case stPolygon: DrawStyledPolygon(Canvas, points); break;
        case stAngle:
        case stArc: DrawArcMark(S, Canvas, *arc, d != NoColor); break;
        case stBow: {
            int lx, ly;
            DrawBowCurve(Canvas, p0.x(), p0.y(), p1.x(), p1.y(), lx, ly);
            break;
        }
        case stBezier: DrawStyledPolyline(Canvas, bezier); break;
        // Only the first four points form the right-angle mark.
        case stRightAngle: DrawStyledPolyline(Canvas, points.first(4)); break;
        default: break;
        }
        Canvas.Brush = TBrush{};
    }

    // The draggable band never gets a label.
    if (!draggableview) {
        switch (type) {
        case stSegment:
        case stLine:
        case stArrow:
        case stRectangle:
            // Midpoint of the first two unrounded points.
            anchor = TPoint{RC((g.E[0].x + g.E[1].x) / 2), RC((g.E[0].y + g.E[1].y) / 2)};
            break;
        case stPolyline:
        case stPolygon: anchor = MeanAnchor(S, Figures, seg); break;
        case stRay: anchor = RayLabelAnchor(Canvas, p0, p1); break;
        case stAngle:
        case stArc: anchor = ArcLabelAnchor(*arc); break;
        case stBow: {
            int c1x, c1y, c2x, c2y, lx, ly;
            if (BowCurvePoints(p0.x(), p0.y(), p1.x(), p1.y(), c1x, c1y, c2x, c2y, lx, ly))
                anchor = TPoint{lx, ly};
            break;
        }
        case stBezier:
            // Point 30 of the sampled curve, only when the curve has more than 30 points.
            if (bezier.size() > 30) anchor = bezier[30];
            break;
        case stRightAngle:
            // Example: P0 = (4, 0), P1 = (4, 4) and P3 = (0, 4) give (8, 8), beyond P1 away from
            // both P0 and P3.
            anchor = TPoint{3 * g.P[1].x() - p0.x() - g.P[3].x(),
                            3 * g.P[1].y() - p0.y() - g.P[3].y()};
            break;
        default: break;
        }
    }
    if (anchor) {
        // An after-image label is drawn in the after-image shade.
        const bool shaded = !NowOn && seg.LabelAimage;
        // Example: in the after-image pass with AImageOn but without LabelAimage, the label is
        // drawn unshaded.
        if (shaded || AImageOn || NowOn)
            DrawObjectLabel(Canvas, seg.LabelPos, anchor->x(), anchor->y(), 1, -1, seg.Caption,
                            shaded);
    }
    // Restored here because the early returns above come before the mode changes.
    Canvas.Pen.Mode = keptMode;
}

void SegmentsShowAll(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, bool AImageOn,
                     bool AimageOnly) {
    // Reset on each call, so only the figures that leave after-images now have entries.
    AImgSegColors.fill(NoColor);
    AImgSegDColors.fill(NoColor);
    AImgSegLColors.fill(NoColor);
    for (int i = 1; i <= Segments.lastSegmentNo(); ++i) {
        const Tsegment& seg = Segments.PItem->Data[i];
        if (!AimageOnly) {
            // The band is drawn first, so the figure itself lies on top of it.
            if (DraggableView && Segments.Dragable(i))
                SegmentShow(S, Segments, GCanvas, i, true, AImageOn, true);
            SegmentShow(S, Segments, GCanvas, i, true, AImageOn, false);
        }
        if (seg.AImage || seg.LabelAimage || AImageOn)
            SegmentShow(S, Segments, Acanvas, i, false, AImageOn, false);
        if (seg.AImage || AImageOn) {
            AImgSegColors[i] = seg.Colorno;
            AImgSegDColors[i] = seg.DcolorNo;
        }
        // A label that leaves an after-image gets entry 0; the others keep NoColor.
        if (seg.LabelAimage || AImageOn) AImgSegLColors[i] = 0;
    }
}

void SegmentsBShowAll(ScaleT& S, const TSegments& Figures, TCanvas& Acanvas) {
    // The replay draws with NowOn and AImageOn off, so each label appears only when its figure
    // records it.
    for (int i = 1; i <= Figures.lastSegmentNo(); ++i)
        if (Figures.PItem->Data[i].AImage) SegmentShow(S, Figures, Acanvas, i, false, false, false);
}
