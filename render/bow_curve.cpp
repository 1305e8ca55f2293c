/*
 * Computes the two inner control points of a cubic Bézier curve that bulges to one side of the
 * chord, plus a label anchor beyond its middle, then samples the curve into a styled polyline.
 * DrawBowCurve draws only when BowCurvePoints succeeds, so coincident ends or results outside the
 * int range draw nothing.
 */
#include "render/bow_curve.h"

#include "core/start_globals.h"
#include "core/styled_lines.h"
#include "core/ui_scale.h"
#include "platform/extended.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Segments of the drawn Bézier curve: one per 4 pixels of control polygon, 8 to 256.
constexpr int MinBezierSteps = 8;
constexpr int MaxBezierSteps = 256;

} // namespace

bool BowCurvePoints(int x1, int y1, int x2, int y2, int& c1x, int& c1y, int& c2x, int& c2y, int& lx,
                    int& ly) {
    const Extended dx = Extended(x1) - x2, dy = Extended(y1) - y2;
    const Extended D2 = dx * dx + dy * dy;
    if (D2 == 0) return false;
    const Extended D = std::sqrt(D2);
    const Extended h = D / 3.5L;
    // u points from (x1, y1) toward (x2, y2) with length h, a 3.5th of the chord, so each control
    // point lies h from its end.
    const Extended ux = -dx * h / D, uy = -dy * h / D;
    // The bulge angle arctan t: 45 degrees up to a chord of 150 output pixels at the screen's
    // scale, falling to arctan 0.625 from 240.
    const Extended t = std::min<Extended>(1, std::max(0.625L, 150.0L * PrintMagnification / D));
    const Extended c = 1 / std::sqrt(t * t + 1);
    const Extended s = std::sqrt(1 - c * c);
    // Both control points get the same perpendicular offset s·(uy, −ux), so they bulge to one
    // side.
    const Extended C1x = Round(c * ux + x1 + s * uy), C1y = Round(c * uy + y1 - s * ux);
    const Extended C2x = Round(x2 - c * ux + s * uy), C2y = Round(y2 - c * uy - s * ux);
    const Extended F = Extended(CurrentFontSize()) * PrintMagnification;
    // The curve's midpoint (P0 + 3C1 + 3C2 + P3) / 8, moved one magnified font size along the unit
    // normal (uy, −ux) / h, on the bulge side.
    const Extended Lx = Round(F * uy / h + 3 * (C1x + C2x) / 8 + (Extended(x1) + x2) / 8);
    const Extended Ly = Round(3 * (C1y + C2y) / 8 + (Extended(y1) + y2) / 8 - F * ux / h);
    std::int32_t r[6];
    const Extended v[6] = {C1x, C1y, C2x, C2y, Lx, Ly};
    for (int i = 0; i < 6; ++i)
        if (!ToInt32(v[i], r[i])) return false; // ends near the int limits: nothing to draw
    c1x = r[0], c1y = r[1], c2x = r[2], c2y = r[3], lx = r[4], ly = r[5];
    return true;
}

void DrawBowCurve(TCanvas& canvas, int x1, int y1, int x2, int y2, int& lx, int& ly) {
    int c1x, c1y, c2x, c2y;
    if (!BowCurvePoints(x1, y1, x2, y2, c1x, c1y, c2x, c2y, lx, ly)) return;
    const Extended P[4][2] = {{Extended(x1), Extended(y1)},
                              {Extended(c1x), Extended(c1y)},
                              {Extended(c2x), Extended(c2y)},
                              {Extended(x2), Extended(y2)}};
    Extended polygon = 0;
    for (int i = 0; i < 3; ++i) polygon += std::hypot(P[i + 1][0] - P[i][0], P[i + 1][1] - P[i][1]);
    // For example, a 100-pixel control polygon gives 25 segments; n is capped at 256, so its n + 1
    // points fit in pts.
    const int n = int(std::clamp<Extended>(std::ceil(polygon / 4), MinBezierSteps, MaxBezierSteps));
    std::array<TPoint, MaxBezierSteps + 1> pts;
    for (int i = 0; i <= n; ++i) {
        const Extended t = Extended(i) / n, r = 1 - t;
        const Extended b0 = r * r * r, b1 = 3 * r * r * t, b2 = 3 * r * t * t, b3 = t * t * t;
        pts[i] = TPoint{int(Round(b0 * P[0][0] + b1 * P[1][0] + b2 * P[2][0] + b3 * P[3][0])),
                        int(Round(b0 * P[0][1] + b1 * P[1][1] + b2 * P[2][1] + b3 * P[3][1]))};
    }
    DrawStyledPolyline(canvas, std::span<const TPoint>(pts.data(), std::size_t(n) + 1));
}
