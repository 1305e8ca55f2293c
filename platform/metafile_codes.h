// The codes both metafile formats use for pen modes, pen styles and hatch styles.
#pragma once

#include "platform/canvas_types.h"

#include <cstdint>
#include <uemf.h>

// The binary raster operation codes of the file (1 black .. 16 white) for each pen mode.
constexpr uint16_t kMetafileRop2[16] = {1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};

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
