/*
 * Carries out a script's view commands on MainScale. SetArea, SetCenterPos and Zoom derive new
 * world bounds and pass them to SetView, which checks each axis before SetArea redraws on LImage;
 * SetAreaSize changes the pixel size and reapplies the old bounds. Only SetArea and SetAreaSize
 * set MacroBreak and MacroErrorText.
 */
#include "script/macro_view.h"

#include "coords/scale.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "document/area_fit.h"
#include "script/macro_assign.h"
#include "script/macro_state.h"

#include <algorithm>
#include <cmath>

namespace {

// The value of a formula when it is a defined real number.
bool RealArg(const TTarvikfunction& f, Extended& v) {
    TValue r;
    EvalMacroExpr(f, r);
    // A value that is undefined, not single-part, infinite or NaN gives false, and each caller
    // then returns with no error set.
    if (!r.effective || r.dimension != 1 || !std::isfinite(r.value)) return false;
    v = r.value;
    return true;
}

bool IsScriptView(Extended lx, Extended ly, Extended hx, Extended hy) {
    return IsScriptViewRange(lx, hx) && IsScriptViewRange(ly, hy);
}

// Sets the view and redraws; false when the view refuses the range.
bool SetView(Extended lx, Extended ly, Extended hx, Extended hy) {
    if (!MainScale || !IsScriptView(lx, ly, hx, hy)) return false;
    return MainScale->SetArea(LImage, lx, ly, hx, hy, true);
}

} // namespace

bool IsScriptViewRange(Extended Low, Extended High) {
    if (!std::isfinite(Low) || !std::isfinite(High)) return false;
    const Extended width = High - Low;
    // The width must be positive and more than 1e-15 of the larger end's size: 1e6 to 1e6+1e-10 is
    // refused, because 1e-10 is under 1e-9. The difference of two finite ends can still overflow,
    // hence the second finiteness test.
    return std::isfinite(width) && width > 1E-15L * std::max(std::fabs(Low), std::fabs(High));
}

void MacroSetArea(const TTarvikfunction& x1, const TTarvikfunction& y1,
                  const TTarvikfunction& x2, const TTarvikfunction& y2) {
    Extended ax, ay, bx, by;
    if (!RealArg(x1, ax) || !RealArg(y1, ay) || !RealArg(x2, bx) || !RealArg(y2, by)) return;
    // Corners equal on either axis, or a view that SetView refuses, reach the error; a missing
    // MainScale returns without one.
    if (ax != bx && ay != by) {
        if (!MainScale) return;
        if (SetView(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)))
            return;
    }
    MacroBreak = true;
    MacroErrorText = QStringLiteral("範囲指定の不正");
}

void MacroSetAreaSize(const TTarvikfunction& w, const TTarvikfunction& h) {
    Extended width, height;
    if (!RealArg(w, width) || !RealArg(h, height)) return;
    if (std::min(width, height) < MinAreaSize || width > MaxAreaWidth || height > MaxAreaHeight) {
        MacroBreak = true;
        MacroErrorText = QStringLiteral("画面サイズは %1×%2 から %3×%4 までです")
                             .arg(MinAreaSize)
                             .arg(MinAreaSize)
                             .arg(MaxAreaWidth)
                             .arg(MaxAreaHeight);
        return;
    }
    if (!MainScale) return;
    ScaleT& S = *MainScale;
    // The bounds are saved before the resize and reapplied after it, so the world range stays the
    // same.
    const Extended lx = S.x.Low, hx = S.x.High, ly = S.y.Low, hy = S.y.High;
    S.x.VHigh = static_cast<int>(Round(width));
    S.y.VHigh = static_cast<int>(Round(height));
    GraphAreaForm().GResize();
    S.SetArea(LImage, lx, ly, hx, hy, true);
}

void MacroSetCenterPos(const TTarvikfunction& f0, const TTarvikfunction& f1) {
    if (!MainScale) return;
    TValue c;
    EvalMacroExpr(f0, c);
    if (!c.effective) return;
    Extended cx = c.value, cy = c.Ivalue;
    // A two-part value gives both coordinates from value and Ivalue; otherwise f1 must give y as a
    // real number.
    if (c.dimension != 2 && !RealArg(f1, cy)) return;
    const ScaleT& S = *MainScale;
    const Extended hx = (S.x.High - S.x.Low) / 2, hy = (S.y.High - S.y.Low) / 2;
    SetView(cx - hx, cy - hy, cx + hx, cy + hy);
}

void MacroZoom(const TTarvikfunction& f) {
    Extended k;
    if (!MainScale || !RealArg(f, k) || !(k > 0.01L && k <= 100)) return;
    const ScaleT& S = *MainScale;
    const Extended cx = (S.x.Low + S.x.High) / 2, cy = (S.y.Low + S.y.High) / 2;
    // With x from 0 to 10 and k = 2: the centre is 5, the half-width is 2.5 and the new range is
    // 2.5 to 7.5.
    const Extended hx = (S.x.High - S.x.Low) / 2 / k, hy = (S.y.High - S.y.Low) / 2 / k;
    SetView(cx - hx, cy - hy, cx + hx, cy + hy);
}
