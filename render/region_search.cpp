#include "render/region_search.h"

#include "core/document_tables.h"
#include "engine/evaluator.h"
#include "render/draw_cancel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Does the relation hold at the world position (wx, wy)?
bool Holds(const TTarvikfunction& cfunc, Extended wx, Extended wy) {
    TValue v;
    return !StopsDrawing(EvaluateFunction(cfunc, RealValue(wx), RealValue(wy), EmptyValue(1),
                                          EmptyValue(1), false, 0, v)) &&
           v.effective;
}

// The nearest marked pixel of a region image to the pixel (ix, iy), searched in rings of 4 x 4
// blocks around the block of (ix, iy).
class ImageSearch {
public:
    ImageSearch(const Tcfnimage& image, const ScaleT& S, int ix, int iy)
        : image_(image), ix_(ix), iy_(iy), cx_(ix / 4), cy_(iy / 4),
          lastBx_(std::min(S.x.VHigh / 4, Tcfnimage::High())),
          lastBy_(std::min(S.y.VHigh / 4, 400)) {}

    // Stops when a ring holding a pixel is found, or beyond rmax.
    bool FindFirst(int rmax) {
        CheckImageBlock(cx_, cy_);
        while (!found_ && r_ <= rmax) ScanImageRing();
        return found_;
    }

    // Rings further out can still hold a nearer pixel while 4 r^2 <= best; rings wholly
    // outside the image hold nothing.
    void FinishNearest() {
        const int beyond = std::max({cx_, lastBx_ - cx_, cy_, lastBy_ - cy_});
        while (4 * static_cast<std::int64_t>(r_) * r_ <= best_ && r_ <= beyond) ScanImageRing();
    }

    int bestX = 0, bestY = 0;

private:
    void CheckImageBlock(int bx, int by) {
        if (bx < 0 || bx > lastBx_ || by < 0 || by > lastBy_) return;
        const std::uint16_t word = image_[bx][by];
        if (word == 0) return;
        for (int k = 0; k < 16; ++k) {
            if (!(word & (1u << k))) continue;
            const int px = 4 * bx + k / 4;
            const int py = 4 * by + k % 4;
            const std::int32_t d2 = (py - iy_) * (py - iy_) + (px - ix_) * (px - ix_);
            if (d2 < best_) {
                best_ = d2;
                bestX = px;
                bestY = py;
                found_ = true;
            }
        }
    }

    void ScanImageRing() {
        for (int bx = cx_ - r_; bx <= cx_ + r_; ++bx) CheckImageBlock(bx, cy_ - r_);
        for (int bx = cx_ - r_; bx <= cx_ + r_; ++bx) CheckImageBlock(bx, cy_ + r_);
        for (int by = cy_ - r_; by <= cy_ + r_; ++by) CheckImageBlock(cx_ - r_, by);
        for (int by = cy_ - r_; by <= cy_ + r_; ++by) CheckImageBlock(cx_ + r_, by);
        ++r_;
    }

    const Tcfnimage& image_;
    int ix_, iy_, cx_, cy_;
    int lastBx_, lastBy_;
    std::int32_t best_ = INT_MAX;
    bool found_ = false;
    int r_ = 1;
};

// The pixel of a fractional position on an axis, or the middle of the axis when it lies
// outside (tested before rounding, so no far position is ever converted).
int PixelOrMiddle(Extended v, int VHigh) {
    if (std::isfinite(v) && v > -1 && v < static_cast<Extended>(VHigh) + 1) {
        const int i = static_cast<int>(Round(v));
        if (i >= 0 && i <= VHigh) return i;
    }
    return VHigh / 2;
}

TValue SearchPosView(ScaleT& S, int cno, int pno, const TTarvikfunction& cfunc, Extended px,
                     Extended py) {
    const Tcfnimage& image = CfnImage[cno];
    if (image[1][401] == 0) return EmptyValue(2);
    const Extended vx = S.x.WtoVE(px);
    const Extended vy = S.y.WtoVE(py);
    const int ix = PixelOrMiddle(vx, S.x.VHigh);
    const int iy = PixelOrMiddle(vy, S.y.VHigh);
    ImageSearch search(image, S, ix, iy);
    const int a = std::max(S.x.VHigh - ix, ix) / 4;
    const int b = std::max(S.y.VHigh - iy, iy) / 4;
    const int rmax = static_cast<int>(std::sqrt(Extended(a) * a + Extended(b) * b));
    if (!search.FindFirst(rmax)) return EmptyValue(2);
    search.FinishNearest();

    // Walk from the pixel found towards the target while the relation still holds.
    Extended bestX = search.bestX;
    Extended bestY = search.bestY;
    Extended dx = vx - bestX;
    Extended dy = vy - bestY;
    Extended d = std::sqrt(dx * dx + dy * dy);
    Extended step = std::min<Extended>(d, 1) / 2;
    dx /= 2;
    dy /= 2;
    DragPointNo = pno;
    while (step > 0.1L && d > 0.1L && d < 2) {
        if (Holds(cfunc, S.x.VtoWE(bestX + dx), S.y.VtoWE(bestY + dy))) {
            bestX += dx;
            bestY += dy;
            d -= step;
        } else {
            step /= 2;
            dx /= 2;
            dy /= 2;
        }
    }
    DragPointNo = -1;
    return ComplexValue(S.x.VtoWE(bestX), S.y.VtoWE(bestY));
}

TValue SearchPosWorld(ScaleT& S, const TTarvikfunction& cfunc, Extended px, Extended py) {
    const Extended vx = S.x.WtoVE(px);
    const Extended vy = S.y.WtoVE(py);
    const Extended dr = 10;
    Extended r = 10;
    Extended theta = 0;
    Extended wx = 0, wy = 0;
    bool holds = false;
    while (r < S.x.VHigh && !holds) {
        const Extended dtheta = std::min<Extended>(dr / r, 0.2L);
        theta = -dtheta;
        r += dr;
        while (theta < 6.28L && !holds) {
            theta += dtheta;
            wx = S.x.VtoWE(vx + r * std::cos(theta));
            wy = S.y.VtoWE(vy + r * std::sin(theta));
            if (S.x.Low <= wx && wx <= S.x.High && S.y.Low <= wy && wy <= S.y.High)
                holds = Holds(cfunc, wx, wy);
        }
    }
    if (!holds) return EmptyValue(2);
    // Bisect along the ray towards the target for the nearest position that still holds.
    TValue R = ComplexValue(wx, wy);
    const Extended c = std::cos(theta);
    const Extended s = std::sin(theta);
    Extended h = r / 2;
    while (h > 0.5L) {
        r -= h;
        wx = S.x.VtoWE(vx + r * c);
        wy = S.y.VtoWE(vy + r * s);
        if (Holds(cfunc, wx, wy))
            R = ComplexValue(wx, wy);
        else
            r += h;
        h /= 2;
    }
    return R;
}

} // namespace

TValue searchPos(ScaleT& S, int cno, int pno, const TTarvikfunction& cfunc, Extended px,
                 Extended py) {
    if (!cfunc.visible) return ComplexValue(px, py);
    if (CfnImage[cno][0][401] != 0) return SearchPosView(S, cno, pno, cfunc, px, py);
    DragPointNo = pno;
    const TValue R = SearchPosWorld(S, cfunc, px, py);
    DragPointNo = -1;
    return R;
}
