#include "render/ellipses.h"

#include "coords/view_coord.h"
#include "core/number_utils.h"
#include "core/plane_geometry.h"
#include "core/start_globals.h"
#include "core/styled_lines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;

// Arcs take one step per 36 pixels of outline or per 2 degrees, at most this many.
constexpr Extended MaxArcSteps = 2000;
// Inside the view a huge arc is cut finer, at most this many steps per coarse step.
constexpr Extended MaxFineSteps = 4000;

// An ellipse from its bounding box; the inside tests and angles are taken in the ellipse's own
// unit-circle coordinates, which stay finite for any box.
struct EllipseBox {
    Extended x1, y1, x2, y2;
    Extended cx, cy, a, b;

    EllipseBox(Extended X1, Extended Y1, Extended X2, Extended Y2) {
        x1 = std::min(X1, X2), x2 = std::max(X1, X2);
        y1 = std::min(Y1, Y2), y2 = std::max(Y1, Y2);
        cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
        a = x2 - cx, b = y2 - cy;
    }
    // Nothing to draw: a flat or undefined box.
    bool Degenerate() const {
        return !(std::isfinite(cx) && std::isfinite(cy) && std::isfinite(a) && std::isfinite(b)) ||
               NearlyEqual(double(a), 0) || NearlyEqual(double(b), 0);
    }
    Extended HalfPerimeterOfBox() const { return 2 * (a + b); }
    bool Inside(Extended x, Extended y) const {
        const Extended u = (x - cx) / a, v = (y - cy) / b;
        return u * u + v * v <= 1;
    }
    // The parametric angle of the ellipse point on the ray from the centre through (x, y).
    Extended AngleTo(Extended x, Extended y) const { return AngleOf((x - cx) / a, (y - cy) / b); }
};

// The size of the output area in output pixels.
struct OutputArea {
    Extended W, H;
    explicit OutputArea(const ScaleT& s)
        : W(ScaleByResolution(s.x.VHigh)), H(ScaleByResolution(s.y.VHigh)) {}
};

int CountCornersInEllipse(const ScaleT& s, const EllipseBox& e, int margin) {
    const Extended m = -ScaleByResolution(margin);
    const Extended W = ScaleByResolution(s.x.VHigh + margin);
    const Extended H = ScaleByResolution(s.y.VHigh + margin);
    return int(e.Inside(m, m)) + int(e.Inside(W, m)) + int(e.Inside(m, H)) + int(e.Inside(W, H));
}

// Turns the offset (a cos t, b sin t) into (a cos(t + dt), b sin(t + dt)).
struct EllipseStepRotation {
    Extended c, sab, sba;
    EllipseStepRotation(const EllipseBox& e, Extended dt)
        : c(std::cos(dt)), sab(e.a / e.b * std::sin(dt)), sba(e.b / e.a * std::sin(dt)) {}
    void Step(Extended& u, Extended& v) const {
        const Extended nu = c * u - sab * v;
        v = sba * u + c * v;
        u = nu;
    }
};

TPoint RC(Extended x, Extended y) {
    return TPoint{RoundClampViewCoord(x), RoundClampViewCoord(y)};
}

TPoint EllipsePoint(const EllipseBox& e, Extended t) {
    return RC(e.cx + e.a * std::cos(t), e.cy + e.b * std::sin(t));
}

// The stretch of parametric angles around the one facing the view's centre that can show in
// the view: its centre and half-width.
void VisibleStretch(const EllipseBox& e, const OutputArea& v, Extended& tc, Extended& d) {
    tc = e.AngleTo(v.W / 2, v.H / 2);
    d = std::atan(std::max(v.W / e.a, v.H / e.b));
}

// Appends points of the arc (ta, tb) that fall into the visible stretch, one per 36 pixels of
// outline, so that a huge arc whose coarse steps are far apart is exact where it shows.
void AddVisiblePoints(std::vector<TPoint>& list, const EllipseBox& e, Extended ta, Extended tb,
                      Extended tc, Extended d) {
    // The copy of the stretch at or after ta - 2d, then the one after it.
    Extended w0 = tc - d + 2 * Pi * std::ceil((ta - (tc + d)) / (2 * Pi));
    for (int copy = 0; copy < 2; ++copy, w0 += 2 * Pi) {
        const Extended lo = std::max(ta, w0), hi = std::min(tb, w0 + 2 * d);
        if (!(lo < hi)) continue;
        const Extended steps =
            std::min(std::ceil((hi - lo) * std::sqrt(e.a * e.b) / 36), MaxFineSteps);
        // The coarse points at ta and tb are listed by the caller.
        const Extended from = lo == ta ? 1 : 0, to = hi == tb ? steps - 1 : steps;
        for (Extended i = from; i <= to; ++i)
            list.push_back(EllipsePoint(e, lo + (hi - lo) * i / steps));
    }
}

} // namespace

void arc1(ScaleT& scale, TCanvas& dcanvas, Extended x1, Extended y1, Extended x2, Extended y2,
          Extended x3, Extended y3, Extended x4, Extended y4, std::uint8_t arctype) {
    const EllipseBox e(x1, y1, x2, y2);
    if (e.Degenerate()) return;
    // An arc around a view lying wholly inside its ellipse cannot be seen.
    if (arctype == ArcOpen && CountCornersInEllipse(scale, e, 0) == 4) return;
    const Extended t3 = e.AngleTo(x3, y3);
    Extended t4 = e.AngleTo(x4, y4);
    if (!std::isfinite(t3) || !std::isfinite(t4) || NearlyEqual(double(t3), double(t4))) return;
    if (t3 < t4) t4 -= 2 * Pi;
    const Extended span = t3 - t4;
    if (span < 0.0001L || std::fabs(span - 2 * Pi) < 0.0001L) {
        const TPoint p = EllipsePoint(e, t4), q = EllipsePoint(e, t3);
        dcanvas.MoveTo(p.x(), p.y());
        dcanvas.LineTo(q.x(), q.y());
        return;
    }
    // The step count is capped before it becomes an integer.
    const Extended wanted =
        std::max({Round(span * std::sqrt(e.a * e.b) / 36), Round(span * 90 / Pi), Extended(4)});
    const Extended n = std::min(wanted, MaxArcSteps);
    const Extended dt = span / n;
    // Coarse steps of a huge arc are chords far from the outline; where the arc can show it is
    // cut finer.
    const bool huge = wanted > MaxArcSteps;
    Extended tc = 0, d = 0;
    if (huge) VisibleStretch(e, OutputArea(scale), tc, d);

    TPoint first = EllipsePoint(e, t4), last = EllipsePoint(e, t3);
    if (arctype == ArcBow) {
        // The chord's far ends keep its direction.
        const Extended ax = e.cx + e.a * std::cos(t4), ay = e.cy + e.b * std::sin(t4);
        const Extended bx = e.cx + e.a * std::cos(t3), by = e.cy + e.b * std::sin(t3);
        scale.GetWtoVSeg(1, first, last, scale.x.VtoWE(ax), scale.y.VtoWE(ay), scale.x.VtoWE(bx),
                         scale.y.VtoWE(by));
    }
    std::vector<TPoint> list;
    list.reserve(std::size_t(n) + 3);
    list.push_back(first);
    const EllipseStepRotation rot(e, dt);
    Extended u = e.a * std::cos(t4), v = e.b * std::sin(t4);
    for (Extended k = 1; k <= n; ++k) {
        if (huge) AddVisiblePoints(list, e, t4 + (k - 1) * dt, t4 + k * dt, tc, d);
        if (k == n) break;
        rot.Step(u, v);
        list.push_back(RC(e.cx + u, e.cy + v));
    }
    list.push_back(last);
    if (arctype == ArcSector) list.push_back(RC(e.cx, e.cy));
    if (arctype == ArcOpen)
        DrawStyledPolyline(dcanvas, list);
    else
        DrawStyledPolygon(dcanvas, list);
}

void ellipse1(ScaleT& scale, TCanvas& dcanvas, Extended x1, Extended y1, Extended x2, Extended y2) {
    const Extended limit = ViewCoordLimit();
    const auto withinLimit = [limit](Extended v) { return std::fabs(v) <= limit; };
    const auto canvasEllipse = [&] {
        dcanvas.Ellipse(RoundClampViewCoord(x1), RoundClampViewCoord(y1), RoundClampViewCoord(x2),
                        RoundClampViewCoord(y2));
    };
    // Printing draws with the canvas's own ellipse whenever the box fits the coordinate range;
    // a larger one is cut to its visible part like on screen, not squeezed into the range.
    const int mag = PrintMagnification;
    if (mag != 1 && withinLimit(x1) && withinLimit(y1) && withinLimit(x2) && withinLimit(y2)) {
        canvasEllipse();
        return;
    }
    const EllipseBox e(x1, y1, x2, y2);
    if (e.Degenerate()) return;
    if (mag == 1 && e.HalfPerimeterOfBox() < 12000 &&
        std::min(std::fabs(e.x1), std::fabs(e.x2)) < 12000 &&
        std::min(std::fabs(e.y1), std::fabs(e.y2)) < 12000) {
        canvasEllipse();
        return;
    }
    const OutputArea view(scale);
    const Extended W2 = view.W / 2, H2 = view.H / 2;
    const bool xo = std::fabs(W2 - e.cx) <= W2 + e.a;
    const bool yo = std::fabs(H2 - e.cy) <= H2 + e.b;
    if (!xo && !yo) return;
    const int k = CountCornersInEllipse(scale, e, 100);
    if (k == 0 && !(xo && yo)) return;
    if (k == 4) {
        // The widened view lies inside: the disc covers all of it.
        if (dcanvas.Brush.Color != clWhite || dcanvas.Brush.Bitmap)
            dcanvas.Rectangle(-100, -100, ScaleByResolution(scale.x.VHigh + 10),
                              ScaleByResolution(scale.y.VHigh + 10));
        return;
    }
    if (e.HalfPerimeterOfBox() <= 2000000.0L * mag) {
        // The visible stretch of the outline, closed behind the centre so that the fill covers
        // the visible inside.
        Extended tc, d;
        VisibleStretch(e, view, tc, d);
        const Extended t0 = tc - d, t1 = tc + d;
        // About 38 pixels of outline per step, and at least one step for a very flat ellipse.
        const Extended steps = std::max(Round(std::sqrt(e.a * e.b) / 12), Extended(1));
        const Extended dt = Pi / steps;
        const std::size_t count = std::size_t(Round((t1 - t0) / dt)) + 2;
        const std::size_t high = count - 1;
        std::vector<TPoint> list(count);
        const EllipseStepRotation rot(e, dt);
        Extended u = e.a * std::cos(t0), v = e.b * std::sin(t0);
        for (std::size_t i = 1; i <= high; ++i) {
            list[i] = RC(e.cx + u, e.cy + v);
            rot.Step(u, v);
            if (std::max(2 * i, high) - std::min(2 * i, high) <= 1)
                list[0] = RC(e.cx - 3 * u, e.cy - 3 * v);
        }
        DrawStyledPolygon(dcanvas, list);
        return;
    }
    // Nearly straight across the view: the tangent at the point facing the view's centre.
    Extended nx = (W2 - e.cx) / e.a, ny = (H2 - e.cy) / e.b;
    const Extended len = std::hypot(nx, ny);
    if (!(len > 0) || !std::isfinite(len)) return;
    nx /= len, ny /= len;
    const Extended px = e.cx + e.a * nx, py = e.cy + e.b * ny;
    Extended tx = -e.a * ny, ty = e.b * nx;
    const Extended tlen = std::hypot(tx, ty);
    tx = tx / tlen * 10000 * mag, ty = ty / tlen * 10000 * mag;
    const TPoint list[4] = {RC(px + tx, py + ty), RC(px, py), RC(px - tx, py - ty), RC(e.cx, e.cy)};
    DrawStyledPolygon(dcanvas, list);
}
