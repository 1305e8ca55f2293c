/*
 * Snaps a pixel to the polar grid: MeshPositionPolor gives the raw polar position (r0, t0) and the
 * snapped one, with the angle on the nearest of ThetaNum equal rays, plus its point (mx, my);
 * NextTnum and PreviousTnum step ThetaNum through its table.
 */
#include "coords/renderer_hooks.h"
#include "coords/scale.h"

#include <algorithm>
#include <numbers>

void ScaleT::MeshPositionPolor(int px, int py, Extended& mx, Extended& my, Extended& r1,
                               Extended& t1, Extended& r0, Extended& t0) {
    constexpr Extended pi = std::numbers::pi_v<long double>;
    const Extended wx = x.VtoW(px);
    const Extended wy = y.VtoW(py);
    r0 = std::sqrt(wx * wx + wy * wy);
    // The x = 0 case avoids dividing by zero; adding pi for negative x puts t0 in -pi/2..3pi/2.
    if (wx == 0)
        t0 = wy >= 0 ? pi / 2 : -pi / 2;
    else
        t0 = std::atan(wy / wx) + (wx < 0 ? pi : 0);

    const Extended step = 2 * pi / std::max(ThetaNum, 1);
    Extended t = Round(t0 / step) * step;
    Extended c = std::cos(t);
    Extended s = std::sin(t);
    // Rays along the axes get exact sines and cosines, so snapped points lie exactly on them.
    auto near = [&](Extended v) { return std::fabs(t - v) <= 1E-9L; };
    if (near(0)) {
        t = 0, c = 1, s = 0;
    } else if (near(pi)) {
        t = pi, c = -1, s = 0;
    } else if (near(pi / 2)) {
        t = pi / 2, c = 0, s = 1;
    } else if (near(-pi / 2)) {
        t = -pi / 2, c = 0, s = -1;
    }

    // The radius rounds to the nearest multiple of the x axis tick step.
    const Extended r = x.MeshPosition(x.WtoV(r0));
    mx = r * c;
    my = r * s;
    r1 = r;
    t1 = t;
}

void ScaleT::NextTnum() {
    // A count missing from the table moves to the next larger entry; at 72 it stays.
    const auto it = std::upper_bound(ThetaNumTable.begin(), ThetaNumTable.end(), ThetaNum);
    if (it != ThetaNumTable.end()) ThetaNum = *it;
    RenderHooks.ScaleChanged();
}

void ScaleT::PreviousTnum() {
    const auto it = std::lower_bound(ThetaNumTable.begin(), ThetaNumTable.end(), ThetaNum);
    if (it != ThetaNumTable.begin()) ThetaNum = *(it - 1);
    RenderHooks.ScaleChanged();
}
