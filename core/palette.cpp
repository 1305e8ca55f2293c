/*
 * Defines the drawing colour globals and switches them between the standard and the monochrome
 * tables. SetStandardPalette also resets the pen modes and the layer operation, which
 * SetMonochromePalette leaves alone. Both take MeshColor from the scheme colours that
 * SelectColorScheme sets.
 */
#include "core/palette.h"

#include "core/document_options.h"

std::array<TColor, 16> PaletteColors{};
std::array<TColor, 8> BGPalette{};
std::array<TColor, 5> GreyLevels{};
std::uint8_t MeshPenMode = pmMask;
std::uint8_t CurvePenMode = pmMask;
std::uint32_t LayerRop = SRCAND;
TColor SchemeColor1 = 0xE07070;
TColor SchemeColor2 = 0x806060;
TColor SchemeColor3 = 0x000000;
TColor SchemeColor4 = 0x000000;
TColor MeshColor = 0xE07070;
bool MonochromeOutput = false;

namespace {

constexpr std::array<TColor, 16> kStandardColors{
    0xFFFFFF, 0xFF0000, 0x0000FF, 0x00BF00, 0x000000, 0x808080, 0xC0C0FF, 0xFFA0A0,
    0xC0FFC0, 0xD000D0, 0xA0A0A0, 0xC0FFFF, 0xC0C000, 0x00FFFF, 0xFFC0FF, 0xFFFFC0};
constexpr std::array<TColor, 16> kMonochromeColors{
    0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0xD0D0D0, 0xD0D0D0,
    0xD0D0D0, 0x000000, 0xC0C0C0, 0xF0F0F0, 0x000000, 0xC0C0C0, 0xE0E0E0, 0xE0E0E0};
constexpr std::array<TColor, 8> kStandardBackgrounds{0xFFFFFF, 0xE8FFFF, 0xFFFFF0, 0xF2F2FF,
                                                     0x008000, 0x000000, 0x800000, 0x00007F};
constexpr std::array<TColor, 8> kMonochromeBackgrounds{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                                       0x000000, 0x000000, 0x000000, 0x000000};
constexpr std::array<std::array<TColor, 4>, 2> kSchemes{{
    {0xE07070, 0x806060, 0x000000, 0x000000},
    {0xD0C0C0, 0xD0D0D0, 0xD0D0D0, 0xF0F0F0},
}};

} // namespace

TColor StandardPaletteColor(int Number) {
    // at() throws std::out_of_range for numbers outside 0..15 instead of reading past the table.
    return kStandardColors.at(std::size_t(Number));
}

void SetStandardPalette() {
    MonochromeOutput = false;
    GreyLevels = {0x000000, 0x404040, 0x808080, 0xC0C0C0, 0xFFFFFF};
    PaletteColors = kStandardColors;
    BGPalette = kStandardBackgrounds;
    // The grid colour is derived from the scheme again, so leaving monochrome output restores the
    // scheme's screen grid colour.
    MeshColor = SchemeColor1;
    MeshPenMode = pmMask;
    CurvePenMode = pmMask;
    LayerRop = SRCAND;
}

void SetMonochromePalette() {
    MonochromeOutput = true;
    GreyLevels = {0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF};
    PaletteColors = kMonochromeColors;
    BGPalette = kMonochromeBackgrounds;
    // Pen modes and LayerRop are not touched here, so they keep their earlier values.
    MeshColor = SchemeColor3;
}

TColor SchemeScreenColor(int i) {
    // Any i other than 1 selects scheme 0, so 2 and -1 behave like 0.
    return kSchemes[i == 1 ? 1 : 0][0];
}

void SelectColorScheme(int i) {
    const auto& s = kSchemes[i == 1 ? 1 : 0];
    SchemeColor1 = s[0];
    SchemeColor2 = s[1];
    SchemeColor3 = s[2];
    SchemeColor4 = s[3];
    MeshColor = SchemeColor1;
    // A scheme change always resets the background to white.
    BackColor = 0xFFFFFF;
}
