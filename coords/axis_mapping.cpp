/*
 * Maps one axis between world coordinates and view pixels. SetRatio derives Ratio, RatioV and
 * Center from Low, High and VHigh, and every conversion reads those three, so SetArea must be
 * followed by SetRatio before converting. On the y axis the world value is negated and Center is
 * mirrored within VHigh.
 */
#include "coords/renderer_hooks.h"
#include "coords/scale_sub.h"
#include "coords/view_coord.h"
#include "core/start_globals.h"

bool IsValidAxisRange(Extended Low, Extended High, int VHigh) {
    if (VHigh <= 0 || !std::isfinite(Low) || !std::isfinite(High)) return false;
    const Extended range = High - Low;
    if (!std::isfinite(range) || range <= 0) return false;
    const Extended ratio = VHigh / range;
    return std::isfinite(ratio) && ratio > 0 && std::isfinite(1 / ratio) && 1 / ratio > 0;
}

void ScaleSubT::SetArea(Extended L, Extended H) {
    Low = L;
    High = H;
}

void ScaleSubT::SetRatio() {
    // An unusable range keeps the previous mapping, so no conversion ever divides by zero.
    if (!IsValidAxisRange(Low, High, VHigh)) return;
    const Extended oldRatio = Ratio;
    const Extended oldCenter = Center;
    Ratio = VHigh / (High - Low);
    RatioV = 1 / Ratio;
    // Worked example: Low -10, High 10 and VHigh 800 give Ratio 800/20 = 40, and Center comes from
    // Int(0.5 + 10 * 40) = Int(400.5).
    Center = Int(0.5L - Low * Ratio);
    if (Identity == QChar('y'))
        Center = VHigh - Center;
    else if (Center != oldCenter || Ratio != oldRatio)
        RenderHooks.AllChanged();
    sigfigure = RatioV < 1 ? 1 - static_cast<int>(Trunc(std::log10(RatioV))) : 0;
}

Extended ScaleSubT::WtoVE(Extended Z) {
    if (Identity == QChar('y')) Z = -Z;
    const Extended v = (Z * Ratio + Center) * PrintMagnification;
    // OutOfArea is set when the pixel falls outside 0..VHigh, scaled by the print magnification.
    OutOfArea = !(v >= 0 && v <= static_cast<Extended>(VHigh) * PrintMagnification);
    return v;
}

int ScaleSubT::VEtoVplus(Extended Z) {
    const Extended limit = ViewCoordLimit();
    OutOfArea = !(Z >= -limit && Z <= limit);
    return RoundClampViewCoord(Z);
}

int ScaleSubT::WtoV(Extended Z) {
    return VEtoVplus(WtoVE(Z));
}

Extended ScaleSubT::WtoVRE(Extended Z) const {
    return Z * Ratio * PrintMagnification;
}

int ScaleSubT::WtoVR(Extended Z) {
    return VEtoVplus(WtoVRE(Z));
}

Extended ScaleSubT::VtoWE(Extended Z) const {
    const Extended w = (Z / PrintMagnification - Center) * RatioV;
    return Identity == QChar('y') ? -w : w;
}

Extended ScaleSubT::VtoWRE(Extended Z) const {
    return Z * RatioV;
}

Extended ScaleSubT::VtoW(int Z) const {
    // A pixel within a hundred-thousandth of a pixel of an integer world value gives that
    // integer exactly, from either side.
    const Extended w = VtoWE(Z);
    const Extended n = Round(w);
    // The tolerance is scaled by RatioV, which turns a fixed fraction of a pixel into world units.
    return std::fabs(w - n) < 1E-5L * RatioV ? n : w;
}
