// Palettes and colour schemes of the drawing code: the colours offered to the user in a colour
// and a black-and-white version, the grid scheme, and the pen modes of axes and curves.
#pragma once

#include "platform/canvas_types.h"

#include <array>
#include <cstdint>

extern std::array<TColor, 16> PaletteColors; // the colour picker's colours
extern std::array<TColor, 8> BGPalette;      // background colours of stickers
extern std::array<TColor, 5> GreyLevels;
// The free pen's colours by colour number: odd numbers are opaque pens, even ones translucent
// markers.
inline constexpr std::array<TColor, 8> FreePenColors{0x000000, 0x0000FF, 0xFF0000, 0x00BF00,
                                                     0x808080, 0xD000D0, 0x00A0FF, 0xFFFFFF};
extern std::uint8_t MeshPenMode;  // pen mode of the axis drawing
extern std::uint8_t CurvePenMode; // pen mode of curves and figures
extern std::uint32_t LayerRop;    // raster operation that combines the layers
// The grid scheme: grid colour, grid colour when printing and copying, grid colour in
// monochrome output, colour of axes and tick labels.
extern TColor SchemeColor1;
extern TColor SchemeColor2;
extern TColor SchemeColor3;
extern TColor SchemeColor4;
extern TColor MeshColor; // the grid colour in effect
extern bool MonochromeOutput;

// Screen colours: monochrome output off, the standard palettes, mask pen modes, SRCAND layers.
void SetStandardPalette();
// Colour Number (0..15) of the standard palette, whatever palette is in use.
TColor StandardPaletteColor(int Number);
// Black, grey and white output while the graph is copied or printed in black and white.
void SetMonochromePalette();
// Takes the colours of colour scheme i (1, or 0 for any other number) and a white background.
void SelectColorScheme(int i);
// The screen colour of colour scheme i (1, or 0 for any other number), as SelectColorScheme
// would make it the grid colour.
TColor SchemeScreenColor(int i);
