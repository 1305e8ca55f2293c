/*
 * Defines the coordinate system pointer, the renderer hooks and the label font size, and sets the
 * view window. SetArea checks both ranges, maps the axes, may stretch them so a tick step covers
 * whole pixels, fills the per-column x values and then tells the renderer through the hooks;
 * SetAreaplus first saves the current view for undo.
 */
#include "coords/renderer_hooks.h"
#include "coords/scale.h"
#include "core/document_options.h"
#include "core/registry_settings.h"
#include "core/start_globals.h"

#include <algorithm>

ScaleT* MainScale = nullptr;
RendererHooks RenderHooks;
std::uint8_t LabelFontSize = 15;

void ScaleT::SetInit(int pagecontrolHeight, bool SetAll) {
    if (SetAll) {
        psmesh = 0;
        SetAxiswidth(PresentationMode ? 2 : 1);
        const int size = PresentationMode ? 2 * FontSize : FontSize;
        LabelFontSize = static_cast<std::uint8_t>(std::clamp(size, 0, 255));
        AxisStyle = 0;
        AxisOn = false;
        LetterFrac = false;
        Letterposition = 0;
    }
    GraphWidthCopy = GraphWidth;
    LoadScaleOption();
    x.Init(QChar('x'), pagecontrolHeight);
    y.Init(QChar('y'), pagecontrolHeight);
}

void ScaleT::Init(TLImage& Image) {
    RenderHooks.ViewReset();
    ThetaNum = 12;
    for (int i = 1; i <= 21; ++i) Pntvalue[i].kind = pkEmpty;
    Pntvalue[22].kind = pkPoint;
    // The configured x range with the stored aspect of the y scale to the x scale.
    const Extended d = (x.High - x.Low) / x.VHigh;
    const Extended c = (y.High + y.Low) / 2;
    const Extended hy = d * y.VHigh * AspectFactor / 2 + c;
    SetArea(Image, x.Low, 2 * c - hy, x.High, hy, true);
}

bool ScaleT::SetAreaplus(TLImage& Image, Extended Lx, Extended Ly, Extended Hx, Extended Hy,
                         bool draw) {
    // Checked before the undo push, so a refused view leaves no undo entry.
    if (!IsValidAxisRange(Lx, Hx, x.VHigh) || !IsValidAxisRange(Ly, Hy, y.VHigh)) return false;
    RenderHooks.PushAreaUndo();
    return SetArea(Image, Lx, Ly, Hx, Hy, draw);
}

bool ScaleT::SetArea(TLImage& Image, Extended Lx, Extended Ly, Extended Hx, Extended Hy,
                     bool draw, bool align) {
    if (!IsValidAxisRange(Lx, Hx, x.VHigh) || !IsValidAxisRange(Ly, Hy, y.VHigh)) return false;
    x.SetArea(Lx, Hx);
    y.SetArea(Ly, Hy);
    // k is the y units per pixel over the x units per pixel: x 0..10 and y 0..5 on 600 by 300
    // pixels give k = 1.
    Extended k = (Hy - Ly) / (Hx - Lx) * x.VHigh / y.VHigh;
    // Within 0.1 percent the view counts as square, so AreaSquare(1) sets exactly equal scales.
    if (std::fabs(k - 1) < 0.001L) k = 1;
    x.SetRatio();

    bool aligned = false;
    if (align && AreaRectify && x.NUmberR >= 1) {
        // Stretch the x range so that one tick step spans a whole number of pixels.
        const Extended w = x.Width();
        // m is 0 when the range spans zero, else a step multiple near its middle; p1 and p2 are m
        // and m + w after a round trip through pixels.
        const Extended m = (x.Low < 0 && 0 < x.High) ? 0 : Int((x.Low + x.High) / 2 / w) * w;
        const Extended p1 = x.VtoW(x.WtoV(m));
        const Extended p2 = x.VtoW(x.WtoV(m + w));
        const Extended f = w / (p2 - p1);
        const Extended lx = (x.Low - m) * f + p1;
        const Extended hx = (x.High - m) * f + p1;
        const Extended cy = (y.Low + y.High) / 2;
        const Extended ly = (y.Low - cy) * f + cy;
        const Extended hy = (y.High - cy) * f + cy;
        // On a graph so small that a tick step rounds to no pixel at all there is nothing to
        // align.
        if (p2 > p1 && std::isfinite(f) && IsValidAxisRange(lx, hx, x.VHigh) &&
            IsValidAxisRange(ly, hy, y.VHigh)) {
            aligned = true;
            x.SetArea(lx, hx);
            x.SetRatio();
            SetXvalue();
            y.SetArea(ly, hy);
            // A square view rederives y from the stretched x so the scales stay equal.
            if (k == 1) AreaSquare(1);
            // World 0 on a whole pixel of the y axis.
            const Extended d = (y.Low < 0 && 0 < y.High) ? y.VtoW(y.WtoV(0)) : 0;
            y.Low -= d;
            y.High -= d;
        }
    }
    // AreaSquare(k) keeps the requested y range, since half = k(Hx-Lx)/2 * y.VHigh/x.VHigh =
    // (Hy-Ly)/2, unless k was snapped to 1.
    if (!aligned) {
        SetXvalue();
        AreaSquare(k);
    }
    y.SetRatio();
    RenderHooks.ScaleChanged();
    RenderHooks.AreaChanged();
    RenderHooks.AllChanged();
    if (draw) RenderHooks.Redraw(*this, Image);
    return true;
}

void ScaleT::SetXvalue() {
    // World x starts one column left of VLow; XError marks only VLow..VHigh, both within the
    // sample column range.
    for (int c = std::max(x.VLow - 1, FirstSampleColumn); c <= LastSampleColumn; ++c)
        Xvalue.D[c] = RealValue(x.VtoW(c));
    Xvalue.constance = false;
    const int hi = std::min(x.VHigh, LastSampleColumn);
    for (int c = std::max(x.VLow, FirstSampleColumn); c <= hi; ++c) XError.D[c] = EmptyValue(1);
    XError.constance = true;
}

void ScaleT::AreaSquare(Extended k) {
    const Extended c = (y.Low + y.High) / 2;
    const Extended half = k * ((x.High - x.Low) / 2) * y.VHigh / x.VHigh;
    y.Low = c - half;
    y.High = c + half;
    RenderHooks.AllChanged();
    RenderHooks.ScaleChanged();
}

bool ScaleT::isSquare() const {
    return x.Ratio == y.Ratio;
}
