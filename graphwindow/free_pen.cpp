#include "graphwindow/free_pen.h"

#include "coords/scale.h"
#include "coords/view_coord.h"
#include "core/document_options.h"
#include "core/palette.h"
#include "core/start_globals.h"

#include <algorithm>
#include <cmath>
#include <vector>

TfreePen freePen;

namespace {

constexpr TColor kAllColourBits = 0xFFFFFF;

// A colour number outside the pen's eight colours (a hand-edited setting) draws as number 0.
int KnownColorNo(int n) {
    return n >= 0 && n < int(FreePenColors.size()) ? n : 0;
}

// Every pixel with x + y odd takes `odd`, the others `even`.
void Checkerboard(TBitmap& b, TColor even, TColor odd) {
    b.SetSize(8, 8);
    TCanvas& c = b.Canvas();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) c.SetPixel(x, y, (x + y) % 2 != 0 ? odd : even);
}

} // namespace

void TfreePen::init() {
    lastPointNo = 0;
    bmno = -1;
    DrawOnNo = 1;
    Lastposition = TPoint(0, 0);
}

void TfreePen::add(Extended x1, Extended y1, std::uint8_t colorno1, std::uint8_t width1) {
    if (lastPointNo >= MaxPoints) return;
    ++lastPointNo;
    member[lastPointNo] = TFreePenPoint{x1, y1, colorno1, width1};
}

void TfreePen::Delete(int x1, int y1, int x2, int y2) {
    const ScaleT& s = *MainScale;
    const Extended wx1 = s.x.VtoW(x1), wx2 = s.x.VtoW(x2);
    const Extended wy1 = s.y.VtoW(y1), wy2 = s.y.VtoW(y2);
    const Extended xl = std::min(wx1, wx2), xh = std::max(wx1, wx2);
    const Extended yl = std::min(wy1, wy2), yh = std::max(wy1, wy2);
    // One pass that keeps the order of the rest; the stroke start moves down by the number of
    // removed points at or before it.
    int kept = 0;
    int removedBeforeStart = 0;
    for (int i = 1; i <= lastPointNo; ++i) {
        const TFreePenPoint& p = member[i];
        if (p.X >= xl && p.X <= xh && p.Y >= yl && p.Y <= yh) {
            if (i <= DrawOnNo) ++removedBeforeStart;
        } else {
            member[++kept] = p;
        }
    }
    lastPointNo = kept;
    DrawOnNo = std::max(1, DrawOnNo - removedBeforeStart);
}

void TfreePen::Interpolate() {
    if (lastPointNo - DrawOnNo < 1) {
        DrawOnNo = lastPointNo + 1;
        return;
    }
    const std::vector<TFreePenPoint> raw(member.begin() + DrawOnNo,
                                         member.begin() + lastPointNo + 1);
    lastPointNo = DrawOnNo - 1;
    for (std::size_t i = 1; i < raw.size(); ++i) {
        const TFreePenPoint& a = raw[i - 1];
        const TFreePenPoint& b = raw[i];
        int step = 2 * b.Width / 3;
        if (step == 0) step = 3;
        const Extended s = MainScale->x.VtoWRE(step);
        const Extended dx = b.X - a.X;
        const Extended dy = b.Y - a.Y;
        Extended d = std::sqrt(dx * dx + dy * dy);
        if (d == 0) d = 1;
        // No more steps than the store can take.
        const Extended steps = d / s;
        const int m =
            std::isfinite(steps) && steps < MaxPoints ? int(std::trunc(steps)) : MaxPoints;
        for (int k = 0; k <= m && lastPointNo < MaxPoints; ++k)
            add(a.X + k * s * dx / d, a.Y + k * s * dy / d, a.ColorNo, b.Width);
        add(b.X, b.Y, a.ColorNo, b.Width);
    }
    DrawOnNo = lastPointNo + 1;
}

void TfreePen::BuildBrushes(int colorNo) {
    bmno = colorNo;
    const TColor colour = FreePenColors[std::size_t(colorNo)];
    const TColor inverted = colour ^ kAllColourBits;
    Checkerboard(bmMask, colour, clWhite);
    Checkerboard(bmMerge, colour, clBlack);
    // Both pairs are built at once, so that a brush drawn inverted never shows the colour of
    // an earlier number.
    Checkerboard(bmMask2, inverted, clWhite);
    Checkerboard(bmMerge2, inverted, clBlack);
}

void TfreePen::DrawPoint(TCanvas& DCanvas, int Pno, bool rmode) {
    if (Pno < 1 || Pno > lastPointNo) return;
    const TFreePenPoint& p = member[Pno];
    const int no = KnownColorNo(p.ColorNo);
    TCanvas& c = DCanvas;
    c.Brush.Style = bsSolid;
    if (no != bmno) BuildBrushes(no);
    c.Pen.Width = 1;
    const int r = ScaleByResolution(p.Width + 2);
    const int px = MainScale->x.WtoV(p.X);
    const int py = MainScale->y.WtoV(p.Y);
    if (no % 2 != 0) {
        const TColor colour = FreePenColors[std::size_t(no)];
        const TColor shown = rmode ? colour ^ kAllColourBits : colour;
        c.Pen.Mode = pmCopy;
        c.Pen.Style = psSolid;
        c.Pen.Color = shown;
        c.Brush.Color = shown;
        c.Ellipse(px - (r - 1), py - (r - 1), px + (r - 1), py + (r - 1));
    } else {
        // Merge puts the colour's bits into every other pixel, mask then clears the rest of
        // their bits: those pixels take the colour, the others keep the picture.
        c.Pen.Style = psClear;
        c.Pen.Mode = pmMerge;
        c.Brush.Bitmap = rmode ? &bmMerge2 : &bmMerge;
        c.Ellipse(px - r, py - r, px + r, py + r);
        c.Pen.Mode = pmMask;
        c.Brush.Bitmap = rmode ? &bmMask2 : &bmMask;
        c.Ellipse(px - r, py - r, px + r, py + r);
    }
    c.Brush.Bitmap = nullptr;
}

void TfreePen::DrawLast(TCanvas& DCanvas, bool rmode) {
    DrawPoint(DCanvas, lastPointNo, rmode);
}

void TfreePen::DrawAll(TCanvas& DCanvas) {
    const bool rmode = InvertDisplay && PrintMagnification == 1;
    for (int i = 1; i <= lastPointNo; ++i) DrawPoint(DCanvas, i, rmode);
}
