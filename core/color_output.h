// Colour conversions of the drawing code: monochrome output, the darkened inverted display,
// after-image shades, and the copy and pen modes that depend on the inverted display.
#pragma once

#include "core/numeric.h"
#include "platform/canvas_types.h"

#include <cstdint>

// The colour an object is drawn in: black, grey or white in monochrome output, darkened on the
// inverted screen, else unchanged.
TColor OutputColor(TColor C);
// Each channel times 3/5, rounded.
TColor DarkenColor(TColor C);
// Blends C towards white by a share t = k^(2^lum) (lum from red and green), in steps of 1/32;
// dark colours move more than bright ones. t and every channel are kept in range.
TColor AdjustBrightness(TColor C, Extended k);
// The shade of after-images: AdjustBrightness by AfterImageColorNo / 4.
TColor AfterImageColor(TColor C);
// NOTSRCCOPY on the inverted display, else SRCCOPY: how layer 0 reaches the screen.
std::uint32_t CopyRasterOp();
// Merge on the inverted display, else mask.
TPenMode OverlayPenMode();
