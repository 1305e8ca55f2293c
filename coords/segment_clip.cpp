#include "coords/scale.h"
#include "coords/view_coord.h"

#include <algorithm>

namespace {

// Far outside the view a position only matters for its direction; bounding it keeps the
// products of two coordinates finite.
Extended BoundFar(Extended v) {
    constexpr Extended far = 1E2000L;
    return std::clamp(v, -far, far);
}

} // namespace

TPoint ScaleT::WtoV(Extended zx, Extended zy) {
    return {x.WtoV(zx), y.WtoV(zy)};
}

TpointE ScaleT::WtoVE(Extended zx, Extended zy) {
    return {x.WtoVE(zx), y.WtoVE(zy)};
}

bool ScaleT::GetWtoVSegE(std::uint8_t segtype, TpointE& pz1, TpointE& pz2, Extended zx1,
                         Extended zy1, Extended zx2, Extended zy2) {
    const Extended W = ScaleByResolution(x.VHigh);
    const Extended H = ScaleByResolution(y.VHigh);
    const Extended cx = W / 2;
    const Extended cy = H / 2;
    const Extended S = std::max(W, H);
    const Extended L = ViewCoordLimit();

    Extended X1 = x.WtoVE(zx1), Y1 = y.WtoVE(zy1);
    Extended X2 = x.WtoVE(zx2), Y2 = y.WtoVE(zy2);
    pz1 = {ClampViewCoord(X1), ClampViewCoord(Y1)};
    pz2 = {ClampViewCoord(X2), ClampViewCoord(Y2)};
    const bool undefined = std::isnan(X1) || std::isnan(Y1) || std::isnan(X2) || std::isnan(Y2);
    X1 = BoundFar(X1), Y1 = BoundFar(Y1), X2 = BoundFar(X2), Y2 = BoundFar(Y2);

    if (segtype == 5) {
        for (Extended* v : {&pz1.x, &pz1.y, &pz2.x, &pz2.y})
            *v = *v < 0 ? -1 : (*v <= S ? Round(*v) : S + 1);
        return true;
    }
    if (segtype == 2 || segtype == 9) {
        TpointE q1, q2;
        if (undefined || !getEdgePoint({X1, Y1}, {X2, Y2}, q1, q2)) return false;
        if (segtype == 2) {
            pz1 = q1;
        } else {
            const Extended dx = X2 - X1;
            const Extended dy = Y2 - Y1;
            // A ray that leaves the view behind its start shows nothing of itself.
            if ((q2.x - X1) * dx + (q2.y - Y1) * dy < 0) return false;
            // A start outside the view moves to where the ray enters; one inside stays.
            if ((q1.x - X1) * dx + (q1.y - Y1) * dy > 0) pz1 = q1;
        }
        pz2 = q2;
    } else if (undefined) {
        pz1.x = pz2.x = 2 * W;
        return true;
    }

    auto inside = [L](Extended v) { return -L < v && v < L; };
    if (inside(X1) && inside(Y1) && inside(X2) && inside(Y2)) return true;
    if ((X1 < 0 && X2 < 0) || (Y1 < 0 && Y2 < 0) || (X1 > W && X2 > W) || (Y1 > H && Y2 > H))
        return true; // invisible; the clamped ends are harmless
    const Extended cross = (Y2 - cy) * (X1 - cx) - (Y1 - cy) * (X2 - cx);
    const Extended dx = X2 - X1;
    const Extended dy = Y2 - Y1;
    const Extended len2 = dx * dx + dy * dy;
    if (len2 == 0) return true;
    const Extended fx = cross * dy / len2;
    const Extended fy = -cross * dx / len2;
    if (fx * fx + fy * fy <= cx * cx + cy * cy) {
        // Far ends move along the line to 2S from the foot of the perpendicular from the
        // centre: far outside the view, small enough to draw, and the direction stays true.
        const Extended len = std::sqrt(len2);
        if (std::fabs(X1) > L || std::fabs(Y1) > L)
            pz1 = {cx + fx - 2 * S * dx / len, cy + fy - 2 * S * dy / len};
        if (std::fabs(X2) > L || std::fabs(Y2) > L)
            pz2 = {cx + fx + 2 * S * dx / len, cy + fy + 2 * S * dy / len};
    } else {
        pz1.x = pz2.x = 2 * W; // the line misses the view
    }
    return true;
}

bool ScaleT::GetWtoVSeg(std::uint8_t segtype, TPoint& pz1, TPoint& pz2, Extended zx1, Extended zy1,
                        Extended zx2, Extended zy2) {
    TpointE e1, e2;
    const bool visible = GetWtoVSegE(segtype, e1, e2, zx1, zy1, zx2, zy2);
    // Every end lies within the clamp limit or a few view sizes of the view, so it fits.
    pz1 = {static_cast<int>(Round(e1.x)), static_cast<int>(Round(e1.y))};
    pz2 = {static_cast<int>(Round(e2.x)), static_cast<int>(Round(e2.y))};
    return visible;
}
