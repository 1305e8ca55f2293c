/*
 * Turns drawing colours into output colours: grey levels for monochrome output, a darkened colour
 * on the inverted display at print magnification 1, and after-image shades blended towards white.
 * The copy and pen modes switch with InvertDisplay.
 */
#include "core/color_output.h"

#include "core/document_options.h"
#include "core/palette.h"
#include "core/start_globals.h"

#include <algorithm>
#include <cmath>

TColor OutputColor(TColor C) {
    if (MonochromeOutput) {
        // Weights 3:5:2 over ten; pure green gives 1275 / 10 = 127, under 128, so black, and g =
        // 150 gives grey 0x969696.
        const int g = (3 * GetRValue(C) + 5 * GetGValue(C) + 2 * GetBValue(C)) / 10;
        if (g < 128) return 0x000000;
        if (g > 192) return 0xFFFFFF;
        return g * 0x010101;
    }
    if (InvertDisplay && PrintMagnification == 1) return DarkenColor(C);
    return C;
}

TColor DarkenColor(TColor C) {
    // c * 3 / 5 never ends in exactly one half, so rounding up from .5 is the nearest value.
    auto dark = [](int c) { return (c * 6 + 5) / 10; };
    return RGB(dark(GetRValue(C)), dark(GetGValue(C)), dark(GetBValue(C)));
}

TColor AdjustBrightness(TColor C, Extended k) {
    // At most 1 (red and green both 255), so the exponent 2^lum runs from 1 to 2; with k = 0.5,
    // black gets t = 0.5 and white t = 0.25.
    const Extended lum = (2.0L * GetRValue(C) + 5.0L * GetGValue(C)) / 1785.0L;
    Extended t = 0;
    if (k > 0) t = std::pow(k, std::pow(2.0L, lum));
    // k of zero or below leaves t = 0, the colour unchanged; a non-finite power falls back to full
    // white.
    if (!std::isfinite(t)) t = 1;
    t = std::clamp(Round(t * 32) / 32.0L, Extended(0), Extended(1));
    auto blend = [t](int c) {
        return int(std::clamp(Round(255 * t + (1 - t) * c), Extended(0), Extended(255)));
    };
    return RGB(blend(GetRValue(C)), blend(GetGValue(C)), blend(GetBValue(C)));
}

TColor AfterImageColor(TColor C) {
    return AdjustBrightness(C, AfterImageColorNo / 4.0L);
}

std::uint32_t CopyRasterOp() {
    return InvertDisplay ? NOTSRCCOPY : SRCCOPY;
}

TPenMode OverlayPenMode() {
    return InvertDisplay ? pmMerge : pmMask;
}
