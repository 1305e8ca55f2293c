// What both metafile formats share: the codes for pen modes, pen styles and hatch styles, and the
// rectangles that stand for a filled or framed rectangle drawn without a pen.
#pragma once

#include "platform/canvas_types.h"

#include <array>
#include <cstdint>
#include <uemf.h>

// The binary raster operation codes of the file (1 black .. 16 white) for each pen mode.
constexpr uint16_t kMetafileRop2[16] = {1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};

// The pen mode of a binary raster operation code; copy for codes outside 1..16.
inline TPenMode PenModeOfRop2(uint32_t code) {
    for (int m = 0; m < 16; ++m)
        if (kMetafileRop2[m] == code) return TPenMode(m);
    return pmCopy;
}

inline uint16_t MetafilePenStyle(TPenStyle s) {
    switch (s) {
    case psDash: return U_PS_DASH;
    case psDot: return U_PS_DOT;
    case psDashDot: return U_PS_DASHDOT;
    case psClear: return U_PS_NULL;
    default: return U_PS_SOLID;
    }
}

inline uint16_t MetafileHatch(TBrushStyle s) {
    switch (s) {
    case bsHorizontal: return U_HS_HORIZONTAL;
    case bsVertical: return U_HS_VERTICAL;
    case bsFDiagonal: return U_HS_FDIAGONAL;
    case bsBDiagonal: return U_HS_BDIAGONAL;
    case bsCross: return U_HS_CROSS;
    default: return U_HS_DIAGCROSS;
    }
}

// A rectangle record drawn without a pen covers one more pixel to the right and below; this is
// the record's rectangle for pixels Left..Right - 1 and Top..Bottom - 1.
inline TRect PenlessRect(const TRect& r) {
    return TRect{r.Left, r.Top, r.Right + 1, r.Bottom + 1};
}

// The four one-pixel sides of a framed rectangle, as penless rectangle records.
inline std::array<TRect, 4> FrameSides(const TRect& q) {
    return {PenlessRect({q.Left, q.Top, q.Right, q.Top + 1}),
            PenlessRect({q.Left, q.Bottom - 1, q.Right, q.Bottom}),
            PenlessRect({q.Left, q.Top, q.Left + 1, q.Bottom}),
            PenlessRect({q.Right - 1, q.Top, q.Right, q.Bottom})};
}
