// One-pixel lines by GDI's rule: every pixel from the start up to, not including, the end,
// stepping along the major axis; clipped to a rectangle without walking the pixels outside it.
#pragma once

#include "platform/canvas_types.h"

#include <cstdint>
#include <cstdlib>

// The on/off runs of a cosmetic dash style in pixels, and the running position in them.
struct DashState {
    const std::uint8_t* runs = nullptr; // nullptr: solid
    int count = 0;
    int period = 0;
    std::int64_t position = 0;
    // True when the pixel at the given offset from the current position lies in a dash.
    bool On(std::int64_t offset) const {
        if (!runs) return true;
        std::int64_t p = (position + offset) % period;
        for (int k = 0; k < count; ++k) {
            if (p < runs[k]) return (k & 1) == 0;
            p -= runs[k];
        }
        return true;
    }
};

DashState CosmeticDashes(TPenStyle style);

namespace line_raster_detail {
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
inline std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return -FloorDiv(-a, b);
}
} // namespace line_raster_detail

// RasterLine of a line longer than one step.
template <class Plot>
void RasterLineSteps(TPoint a, TPoint b, const TRect& clip, DashState& dashes, Plot&& plot) {
    using namespace line_raster_detail;
    const std::int64_t dx = std::int64_t(b.x()) - a.x(), dy = std::int64_t(b.y()) - a.y();
    const std::int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    const bool xMajor = adx >= ady;
    const std::int64_t amaj = xMajor ? adx : ady, amin = xMajor ? ady : adx;
    if (amaj == 0 || clip.IsEmpty()) return;
    const int smaj = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int smin = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t c0 = xMajor ? a.x() : a.y(), m0 = xMajor ? a.y() : a.x();
    const std::int64_t clo = xMajor ? clip.Left : clip.Top,
                       chi = (xMajor ? clip.Right : clip.Bottom) - 1;
    const std::int64_t mlo = xMajor ? clip.Top : clip.Left,
                       mhi = (xMajor ? clip.Bottom : clip.Right) - 1;

    std::int64_t i0 = 0, i1 = amaj - 1;
    // Every pixel lies in the box of the two ends: with both ends inside the clip, so is every
    // step, and the clipping and its divisions are left out.
    const bool inside = a.x() >= clip.Left && a.x() < clip.Right && a.y() >= clip.Top &&
                        a.y() < clip.Bottom && b.x() >= clip.Left && b.x() < clip.Right &&
                        b.y() >= clip.Top && b.y() < clip.Bottom;
    if (!inside) {
        // Steps i in [0, amaj) whose major coordinate c0 + smaj*i lies in the clip.
        if (smaj > 0) {
            i0 = std::max(i0, clo - c0);
            i1 = std::min(i1, chi - c0);
        } else {
            i0 = std::max(i0, c0 - chi);
            i1 = std::min(i1, c0 - clo);
        }
        // Minor offset k(i) = floor((2*i*amin + amaj) / (2*amaj)), nondecreasing; keep k in
        // [kl, kh].
        const std::int64_t kl = smin > 0 ? mlo - m0 : m0 - mhi;
        const std::int64_t kh = smin > 0 ? mhi - m0 : m0 - mlo;
        if (amin == 0) {
            if (kl > 0 || kh < 0) i1 = -1;
        } else {
            i0 = std::max(i0, CeilDiv((2 * kl - 1) * amaj, 2 * amin));
            i1 = std::min(i1, CeilDiv((2 * (kh + 1) - 1) * amaj, 2 * amin) - 1);
        }
    }
    if (i0 <= i1) {
        std::int64_t num = 2 * i0 * amin + amaj;
        std::int64_t k = i0 == 0 ? 0 : num / (2 * amaj); // amaj / (2 amaj) is 0
        std::int64_t next = (k + 1) * 2 * amaj;
        for (std::int64_t i = i0; i <= i1; ++i) {
            const int c = int(c0 + smaj * i), m = int(m0 + smin * k);
            if (xMajor)
                plot(c, m, dashes.On(i));
            else
                plot(m, c, dashes.On(i));
            num += 2 * amin;
            if (num >= next) {
                ++k;
                next += 2 * amaj;
            }
        }
    }
    dashes.position += amaj;
}

// Calls plot(x, y, on) for each pixel of the line a->b inside clip (right/bottom exclusive),
// where on tells dash from gap; dashes.position advances by the line's length.
template <class Plot>
inline void RasterLine(TPoint a, TPoint b, const TRect& clip, DashState& dashes, Plot&& plot) {
    const std::int64_t dx = std::int64_t(b.x()) - a.x(), dy = std::int64_t(b.y()) - a.y();
    if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && (dx != 0 || dy != 0) && !clip.IsEmpty()) {
        // A step to a neighbouring pixel, most steps of a traced curve: its start alone.
        if (a.x() >= clip.Left && a.x() < clip.Right && a.y() >= clip.Top && a.y() < clip.Bottom)
            plot(a.x(), a.y(), dashes.On(0));
        dashes.position += 1;
        return;
    }
    RasterLineSteps(a, b, clip, dashes, plot);
}
