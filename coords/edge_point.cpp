/*
 * Intersects the line through two output points with the border of the magnified 0..W by 0..H
 * output rectangle.
 */
#include "coords/scale.h"
#include "coords/view_coord.h"

#include <utility>

bool ScaleT::getEdgePoint(TpointE p1, TpointE p2, TpointE& q1, TpointE& q2) const {
    const Extended W = ScaleByResolution(x.VHigh);
    const Extended H = ScaleByResolution(y.VHigh);
    const Extended dx = p2.x - p1.x;
    const Extended dy = p2.y - p1.y;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    if (std::fabs(dx) <= 1E-11L) {
        if (std::fabs(dy) <= 1E-11L || p1.x < 0 || p1.x > W) return false;
        q1 = {p1.x, 0};
        q2 = {p1.x, H};
    } else {
        const Extended s = dy / dx;
        q1 = {0, p1.y - s * p1.x};
        q2 = {W, p1.y + s * (W - p1.x)};
        if (std::max(q1.y, q2.y) < 0 || std::min(q1.y, q2.y) > H) return false;
        // Ends beyond the top or bottom slide along the line: p1 (0,0), p2 (10,20), W=H=100 gives
        // q2 (100,200), then (50,100).
        for (TpointE* q : {&q1, &q2}) {
            if (q->y < 0)
                *q = {p1.x - p1.y / s, 0};
            else if (q->y > H)
                *q = {p1.x + (H - p1.y) / s, H};
        }
    }
    // A negative dot product means q1 to q2 runs against p1 to p2.
    if ((q2.x - q1.x) * dx + (q2.y - q1.y) * dy < 0) std::swap(q1, q2);
    return true;
}
