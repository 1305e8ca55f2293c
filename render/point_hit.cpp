/*
 * Maps a pixel of the graph to a point slot by comparing it with the evaluated values in
 * S.Pntvalue. OnpointNo and OnpointNo2 measure squared pixel distances to point positions
 * (OnpointNo2 also to line rows and columns) and keep the nearest one under PickRadius. OnCircleNo
 * measures in world units and also returns the snapped position on the figure it finds. All three
 * read PntFunctions for visibility and never write to the slots; OnpointNo2 also asks the data
 * panel for row positions to fix the order in which slots compete.
 */
#include "render/point_hit.h"

#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/document_tables.h"
#include "core/segment_records.h"
#include "core/ui_scale.h"
#include "render/point_drag.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

constexpr int OriginSlot = 22;
constexpr std::int32_t NoColor = 0xFFFFFF; // the origin's mark is hidden by default
constexpr Extended NoBest = 1000000;

Extended Squared(Extended d) {
    return d * d;
}

// Squared pixel distance from (sx, sy) to the pixel of a world point.
Extended PixelDistance2(ScaleT& S, int sx, int sy, Extended wx, Extended wy) {
    const TPoint p = S.WtoV(wx, wy);
    return Squared(Extended(sx) - p.x()) + Squared(Extended(sy) - p.y());
}

// The slots the circle and line test looks at: visible, with a value, and not pno; the origin
// only as a circle or when its mark is shown.
bool TakesPartInFigureTest(const ScaleT& S, int i, int pno) {
    const TPointValue& v = S.Pntvalue[i];
    if (i == pno || !PntFunctions[i].visible || v.kind < pkPoint || v.kind > pkVerticalLines)
        return false;
    return i != OriginSlot || v.kind == pkCircle || v.PColorNo != NoColor;
}

// Distance of c from the circle (centre, r) and the nearest point of the circle.
Extended CircleDistance(TpointE c, TpointE centre, Extended r, TpointE& on) {
    const Extended dx = c.x - centre.x, dy = c.y - centre.y;
    const Extended d = std::hypot(dx, dy);
    // A pointer exactly at the centre has no direction, so k = 0 puts the nearest point at the
    // centre and the distance comes out as r. Example: c = (3, 4), centre (0, 0), r = 10 gives d =
    // 5, k = 2, on = (6, 8) and a distance of 5.
    const Extended k = d < 1E-9L ? 0 : r / d;
    on = TpointE{centre.x + dx * k, centre.y + dy * k};
    return std::abs(d - r);
}

} // namespace

int OnpointNo(ScaleT& S, int sx, int sy) {
    int result = 0;
    Extended best = NoBest;
    for (int i = 1; i <= 22; ++i) {
        const TPointValue& v = S.Pntvalue[i];
        if (!PntFunctions[i].visible || (v.kind != pkPoint && v.kind != pkCircle)) continue;
        const Extended d = PixelDistance2(S, sx, sy, v.pxv, v.Pyv);
        // Both comparisons are strict, so on a tie the first slot found, the lower one, is kept.
        if (d < PickRadius && d < best) {
            result = i;
            best = d;
        }
    }
    return result;
}

int OnpointNo2(ScaleT& S, int sx, int sy, Extended& rx, Extended& ry, bool segmentmode) {
    // The lowest row first; a hidden row counts as 0 and so comes last.
    std::array<int, 22> order;
    std::array<int, 23> top{};
    std::iota(order.begin(), order.end(), 1);
    for (int i = 1; i <= 22; ++i) top[i] = MainConsole().PointRowTop(i);
    // Sorting by descending top puts the lowest row first; stable_sort keeps slot order among
    // equal tops, such as the hidden rows at 0.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return top[a] > top[b]; });

    int result = 0;
    Extended best = NoBest;
    for (const int i : order) {
        if (!PntFunctions[i].visible) continue;
        const TPointValue& v = S.Pntvalue[i];
        Extended d;
        switch (v.kind) {
        case pkPoint:
        // Halving the squared distance favours a point over a line at the same pixel distance.
        case pkCircle: d = PixelDistance2(S, sx, sy, v.pxv, v.Pyv) / 2; break;
        case pkHorizontalLines: d = Squared(Extended(sy) - S.y.WtoV(v.Pyv)); break;
        case pkVerticalLines: d = Squared(Extended(sx) - S.x.WtoV(v.pxv)); break;
        default: continue;
        }
        // The draggable test applies only outside segment mode; a vertex of a figure may be any
        // visible point.
        if (!segmentmode && !Dragable(-1, i)) continue;
        // A later slot replaces the best unless its distance exceeds best / 0.94, about 6% more.
        // Example: best 100 is replaced by d = 106 (0.94 * 106 = 99.64) but not by d = 107
        // (100.58).
        if (d < PickRadius && best >= 0.94L * d) {
            result = i;
            best = d;
            rx = v.pxv;
            ry = v.Pyv;
        }
    }
    if (segmentmode && result == 0) {
        // Only reached when no slot was hit. S.y.WtoV(0) is the pixel row of world y = 0, so this
        // line tests nearness to the x axis, which is checked before the y axis.
        if (std::abs(sy - S.y.WtoV(0)) <= SnapDistance && S.x.AxesVisible) return XAxisVertex;
        if (std::abs(sx - S.x.WtoV(0)) <= SnapDistance && S.y.AxesVisible) return YAxisVertex;
    }
    return result;
}

int OnCircleNo(ScaleT& S, int sx, int sy, Extended& rx, Extended& ry, int pno, int nearL) {
    const int L = nearL < 1 ? SnapDistance : nearL;
    // The pixel tolerance becomes a world distance along x, and offer then lowers it to each
    // accepted distance, so every later candidate must be strictly nearer.
    Extended limit = S.x.VtoWRE(L);
    const TpointE c{S.x.VtoW(sx), S.y.VtoW(sy)};
    rx = c.x;
    ry = c.y;
    int result = 0;
    auto offer = [&](int i, Extended d, TpointE on) {
        if (d < limit) {
            result = i;
            limit = d;
            rx = on.x;
            ry = on.y;
        }
    };
    for (int i = 1; i <= 22; ++i) {
        if (!TakesPartInFigureTest(S, i, pno)) continue;
        const TPointValue& v = S.Pntvalue[i];
        switch (v.kind) {
        case pkHorizontalLines: offer(i, std::abs(v.Prv - c.y), {c.x, v.Prv}); break;
        case pkVerticalLines: offer(i, std::abs(v.Prv - c.x), {v.Prv, c.y}); break;
        default: {
            TpointE on;
            // Kinds other than circles count as circles of radius 0, so their distance is the
            // plain distance to the point.
            const Extended r = v.kind == pkCircle ? v.Prv : 0;
            offer(i, CircleDistance(c, {v.pxv, v.Pyv}, r, on), on);
        }
        }
    }
    // The second pass shares limit with the first, so a centre or a first line replaces an earlier
    // hit only when it is strictly nearer.
    if (pno == 0) return result;
    for (int i = 1; i <= 22; ++i) {
        if (!TakesPartInFigureTest(S, i, pno)) continue;
        const TPointValue& v = S.Pntvalue[i];
        switch (v.kind) {
        case pkHorizontalLines: offer(i, std::abs(v.Pyv - c.y), {c.x, v.Pyv}); break;
        case pkVerticalLines: offer(i, std::abs(v.pxv - c.x), {v.pxv, c.y}); break;
        default: offer(i, std::hypot(c.x - v.pxv, c.y - v.Pyv), {v.pxv, v.Pyv});
        }
    }
    return result;
}
