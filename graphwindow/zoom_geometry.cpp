/*
 * Pure arithmetic for the zoom tool, with no widget state. ZoomKindAt and RisingCorner classify a
 * pointer position, and ZoomInFactors and ZoomOutFactors turn a drag into factors and a pixel
 * rectangle. PreviewStrip places one axis of a stretched preview, and ClipStretch cuts a stretched
 * copy down to the drawing area. Every rounding to pixels goes through RoundChecked.
 */
#include "graphwindow/zoom_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// ax and ay are distances from the middle, so ax close to xc means close to the left or right
// edge. The tests run in order, so a corner wins over an edge middle. Example: xc = 400, yc = 300,
// press (10, 10) gives ax = 390 and ay = 290, both within 30 of the middle's distance, so ztOutXY.
int ZoomKindAt(int X, int Y, int xc, int yc) {
    const int ax = std::abs(X - xc);
    const int ay = std::abs(Y - yc);
    if (std::abs(ax - xc) < 30 && std::abs(ay - yc) < 30) return ztOutXY;
    // Within 15 px of the vertical centre line and with ay in (yc − 30, yc), that is, a strip
    // inside the top or bottom edge.
    if (ax < 15 && std::abs((yc - 15) - ay) < 15) return ztOutY;
    if (ay < 15 && std::abs((xc - 15) - ax) < 15) return ztOutX;
    // The pan band holds ay in (yc − 21, yc + 7) or the same for ax: a strip along the edges,
    // reaching a little beyond the last pixel.
    if (std::abs((yc - 7) - ay) < 14 || std::abs((xc - 7) - ax) < 14) return ztPan;
    return ztZoomIn;
}

bool RisingCorner(int X, int Y, int xc, int yc) {
    // A product ≤ 0 means top right or bottom left, and points on a centre line count as rising;
    // the 64-bit product cannot overflow.
    return std::int64_t(X - xc) * (Y - yc) < 1;
}

TZoomFactors ZoomInFactors(QPoint s, QPoint e, int W, int H, int MovX, int movY, bool ctrl) {
    const Extended dx = std::abs(e.x() - s.x());
    const Extended dy = std::abs(e.y() - s.y());
    // Both factors grow with the drag measured against the width: 30 + 0.46 W pixels give 10.
    auto factor = [W](Extended d) {
        return std::min<Extended>(10, std::max<Extended>(1, std::exp(5 * (d - 30) / W)));
    };
    TZoomFactors r;
    r.fx = factor(dx);
    r.fy = factor(dy);
    // A factor is inverted (zooming out) when the pointer lies on the other side of s from the
    // first movement's recorded direction.
    if ((MovX > 0) != (e.x() < s.x())) r.fx = 1 / r.fx;
    if ((movY < 0) != (e.y() > s.y())) r.fy = 1 / r.fy;
    // Example dx = 200, dy = 40: 40 < 200/10 + 30 = 50, so only x zooms.
    if (dy < dx / 10 + 30)
        r.fy = 1;
    else if (dx < dy / 10 + 30)
        r.fx = 1;
    else if (!ctrl)
        r.fx = r.fy = std::max(r.fx, r.fy);
    // left = s − s/f keeps pixel s in place. Example: s.x = 400 and fx = 2 give left 200 and width
    // W/2.
    r.left = RoundChecked(s.x() - s.x() / r.fx);
    r.top = RoundChecked(s.y() - s.y() / r.fy);
    r.width = RoundChecked(W / r.fx);
    r.height = RoundChecked(H / r.fy);
    return r;
}

TZoomFactors ZoomOutFactors(int kind, QPoint s, QPoint e, int W, int H, bool ctrl) {
    // Example: centre 400, last pixel 800, pointer 700 gives 300/400 = 0.75; a pointer at the
    // centre is held at 0.1.
    auto share = [](int centre, int pointer, int last) {
        const Extended r = pointer < centre ? Extended(centre - pointer) / centre
                                            : Extended(pointer - centre) / (last - centre);
        return std::max<Extended>(r, 0.1L);
    };
    TZoomFactors r;
    r.fx = share(s.x(), e.x(), W);
    r.fy = share(s.y(), e.y(), H);
    if (kind == ztOutX)
        r.fy = 1;
    else if (kind == ztOutY)
        r.fx = 1;
    else if (!ctrl)
        r.fx = r.fy = std::max(r.fx, r.fy);
    // Here the rectangle is the current view scaled by f about s, the place it will take inside
    // the new view.
    r.left = RoundChecked(s.x() - s.x() * r.fx);
    r.top = RoundChecked(s.y() - s.y() * r.fy);
    r.width = RoundChecked(W * r.fx);
    r.height = RoundChecked(H * r.fy);
    return r;
}

QString ZoomFactorText(Extended fx, Extended fy) {
    // Three significant digits shown with two decimals.
    auto text = [](Extended f) {
        // Example: 1.2345 becomes 1.23 and shows "1.23"; 12.345 becomes 12.3 and shows "12.30".
        return QString::number(QString::number(double(f), 'g', 3).toDouble(), 'f', 2);
    };
    return QStringLiteral("x: ×") + text(fx) + QStringLiteral(" , y: ×") + text(fy);
}

TPreviewStrip PreviewStrip(Extended c, int C, Extended f, int W) {
    TPreviewStrip r;
    // moved is how far the stretch about c carries the gesture's fixed pixel C.
    const Extended moved = (c - C) * (1 - f);
    // Example f = 2, c = C = 400, W = 800: moved = 0, the destination is the full width from 0,
    // and the source is 400 px from 200.
    if (f > 1) {
        r.left = RoundChecked(moved);
        r.width = W;
        r.srcLeft = RoundChecked((r.left - moved - C) / f + C);
        r.srcWidth = RoundChecked(W / f);
    } else {
        // A shrinking picture keeps the whole source and takes W·f pixels, placed so that pixel C
        // shrinks toward itself.
        r.left = RoundChecked(C * (1 - f) + moved);
        r.width = RoundChecked(W * f);
        r.srcLeft = 0;
        r.srcWidth = W;
    }
    return r;
}

namespace {

struct Span {
    int dest = 0, destLength = 0, src = 0, srcLength = 0;
};

// Cuts the destination span to [0, area) and the source in proportion, keeping at least one source
// pixel. It is empty when dl ≤ 0 or nothing is left. Example: d = −100, dl = 400, s = 0, sl = 200,
// area 300 gives dest 0..300 and source 50, length 100.
Span ClipSpan(int d, int dl, int s, int sl, int area) {
    const int from = std::max(d, 0);
    const int to = std::min(d + dl, area);
    if (dl <= 0 || to <= from) return {};
    const Extended k = Extended(sl) / dl;
    const int a = RoundChecked(s + (from - d) * k);
    const int b = RoundChecked(s + (to - d) * k);
    return {from, to - from, a, std::max(b - a, 1)};
}

} // namespace

TStretchPart ClipStretch(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                         int areaWidth, int areaHeight) {
    const Span h = ClipSpan(dx, dw, sx, sw, areaWidth);
    const Span v = ClipSpan(dy, dh, sy, sh, areaHeight);
    // The copy is empty if either axis has nothing inside the area.
    if (h.destLength <= 0 || v.destLength <= 0) return {};
    return {h.dest, v.dest, h.destLength, v.destLength, h.src, v.src, h.srcLength, v.srcLength};
}
