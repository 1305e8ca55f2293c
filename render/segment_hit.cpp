#include "coords/scale.h"
#include "core/ui_scale.h"
#include "core/value_modes.h"
#include "render/bow_curve.h"
#include "render/segment_list.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

int Sign(Extended v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Pixel s on the piece p1-p2 of a figure of the given type, within N pixels.
bool HitTestPiece(int segType, TPoint p1, TPoint p2, TPoint s, int N) {
    const Extended ex = Extended(p1.x()) - p2.x(), ey = Extended(p1.y()) - p2.y();
    const Extended dx = Extended(p1.x()) - s.x(), dy = Extended(p1.y()) - s.y();
    const Extended L = std::fabs(ex) + std::fabs(ey);
    // The cross product over the L1 length: at most the true distance, more generous across
    // diagonals.
    const Extended dist = L > 0 ? std::fabs(ex * dy - dx * ey) / L : std::fabs(dx) + std::fabs(dy);
    switch (segType) {
    case stLine: return dist <= N;
    case stRay:
        return dist <= N && Sign(Extended(p2.x()) - p1.x()) * dx <= N &&
               Sign(Extended(p2.y()) - p1.y()) * dy <= N;
    case stRectangle:
        return std::min(p1.x(), p2.x()) < s.x() && s.x() < std::max(p1.x(), p2.x()) &&
               std::min(p1.y(), p2.y()) < s.y() && s.y() < std::max(p1.y(), p2.y());
    default:
        return dist <= N && std::min(p1.x(), p2.x()) - N <= s.x() &&
               s.x() <= std::max(p1.x(), p2.x()) + N && std::min(p1.y(), p2.y()) - N <= s.y() &&
               s.y() <= std::max(p1.y(), p2.y()) + N;
    }
}

bool HitPolyline(const Tpolyline& points, TPoint s, int N) {
    for (std::size_t k = 1; k < points.size(); ++k)
        if (HitTestPiece(stBezier, points[k - 1], points[k], s, N)) return true;
    return false;
}

} // namespace

bool TSegments::ExistOn(ScaleT& S, int ItemNo, int sx, int sy) const {
    int count = 0;
    TDrawPoints P;
    TDrawPointsE E;
    Extended rr = 0;
    if (!GetEndPointPos(S, ItemNo, count, P, E, rr)) return false;
    const int type = PItem->Data[ItemNo].SegType;
    const int N = SnapDistance;
    const TPoint s{sx, sy};
    switch (type) {
    case stAngle:
    case stArc: {
        // A ring about B through the first ray's end; y offsets in x pixels, so that the
        // world circle is a circle.
        const Extended k = S.x.Ratio * S.y.RatioV;
        const TPoint B = P[1];
        const Extended sX = Extended(sx) - B.x(), sY = (Extended(sy) - B.y()) * k;
        Extended ax = Extended(P[0].x()) - B.x(), ay = (Extended(P[0].y()) - B.y()) * k;
        Extended cx = Extended(P[3].x()) - P[2].x(), cy = (Extended(P[3].y()) - P[2].y()) * k;
        const Extended R = std::hypot(ax, ay);
        const Extended s2 = sX * sX + sY * sY;
        if (s2 > (R + N) * (R + N) || s2 < (R - N) * (R - N)) return false;
        const Extended cross = ax * cy - cx * ay;
        // Rays in the same direction: nothing but the label is drawn.
        if (cross == 0 && ax * cx + ay * cy >= 0) return false;
        const bool swapped = cross > 0;
        if (swapped) std::swap(ax, cx), std::swap(ay, cy);
        const bool inside = sX * ay - ax * sY >= 0 && sX * cy - cx * sY <= 0;
        // The drawing takes the counter-clockwise angle in area mode 1, else the smaller one.
        return inside != (swapped && AreaMode == 1);
    }
    case stBow: {
        int c1x, c1y, c2x, c2y, lx, ly;
        if (!BowCurvePoints(P[0].x(), P[0].y(), P[1].x(), P[1].y(), c1x, c1y, c2x, c2y, lx, ly))
            return false;
        const std::array<TPoint, 4> control = {P[0], TPoint{c1x, c1y}, TPoint{c2x, c2y}, P[1]};
        std::array<TpointE, 4> world;
        for (std::size_t i = 0; i < 4; ++i)
            world[i] = {S.x.VtoWE(control[i].x()), S.y.VtoWE(control[i].y())};
        Tpolyline curve;
        getBezieCurvepos(S, world, curve);
        return HitPolyline(curve, s, N);
    }
    case stBezier: {
        Tpolyline curve;
        getBezieCurveposSeg(S, curve, ItemNo);
        return HitPolyline(curve, s, N);
    }
    case stNone:
    case stUnused: return false;
    default: break;
    }
    // Only the pieces that are drawn: the first pair of two-point types, the three strokes of
    // a right-angle mark, every pair of polylines and polygons.
    int pieces = count - 1;
    if (type == stRightAngle) pieces = 3;
    else if (type != stPolyline && type != stPolygon) pieces = 1;
    for (int k = 0; k < pieces; ++k)
        if (HitTestPiece(type, P[k], P[k + 1], s, N)) return true;
    return false;
}

int TSegments::ExistOnNo(ScaleT& S, int sx, int sy) const {
    for (int i = PItem->lastno; i >= 1; --i)
        if (PItem->Data[i].visible && ExistOn(S, i, sx, sy)) return i;
    return 0;
}

int TSegments::ExistOnDragNo(ScaleT& S, int sx, int sy) const {
    for (int i = PItem->lastno; i >= 1; --i)
        if (PItem->Data[i].visible && Dragable(i) && ExistOn(S, i, sx, sy)) return i;
    return 0;
}
