// Palettes, colour schemes and colour conversions of the drawing code.
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/palette.h"
#include "core/start_globals.h"

#include <gtest/gtest.h>

namespace {

// Restores the standard palette, scheme 0 and the display and print settings when it goes out of
// scope, even if an assertion ends the test early, so later tests see the defaults.
struct PaletteGuard {
    ~PaletteGuard() {
        SetStandardPalette();
        SelectColorScheme(0);
        InvertDisplay = false;
        PrintMagnification = 1;
        AfterImageColorNo = 2;
    }
};

} // namespace

TEST(Palette, StandardAndMonochromeTables) {
    PaletteGuard guard;
    // Scheme 1 is chosen before the monochrome palette is set, so the monochrome grid colour comes
    // from that scheme.
    SelectColorScheme(1);
    SetMonochromePalette();
    EXPECT_TRUE(MonochromeOutput);
    EXPECT_EQ(PaletteColors[1], 0x000000);
    EXPECT_EQ(PaletteColors[6], 0xD0D0D0);
    EXPECT_EQ(BGPalette[3], 0xFFFFFF);
    EXPECT_EQ(GreyLevels[2], 0x000000);
    EXPECT_EQ(MeshColor, 0xD0D0D0); // scheme 1's monochrome grid colour
    SetStandardPalette();
    EXPECT_FALSE(MonochromeOutput);
    EXPECT_EQ(PaletteColors[1], 0xFF0000);
    EXPECT_EQ(PaletteColors[15], 0xFFFFC0);
    EXPECT_EQ(BGPalette[7], 0x00007F);
    EXPECT_EQ(GreyLevels[1], 0x404040);
    EXPECT_EQ(MeshColor, 0xD0C0C0);
    EXPECT_EQ(MeshPenMode, pmMask);
    EXPECT_EQ(CurvePenMode, pmMask);
    EXPECT_EQ(LayerRop, 0x8800C6u);
    BackColor = 0x123456;
    // Selecting scheme 0 sets the scheme and grid colours and resets BackColor to white,
    // overwriting the 0x123456 set just before.
    SelectColorScheme(0);
    EXPECT_EQ(SchemeColor1, 0xE07070);
    EXPECT_EQ(SchemeColor2, 0x806060);
    EXPECT_EQ(SchemeColor4, 0x000000);
    EXPECT_EQ(MeshColor, 0xE07070);
    EXPECT_EQ(BackColor, 0xFFFFFF);
}

TEST(ColorOutput, MonochromeInvertedAndTrueColours) {
    PaletteGuard guard;
    struct {
        TColor in, monochrome;
    } table[] = {{0xFF0000, 0x000000}, // blue: g = 51
                 {0xC0C0FF, 0xFFFFFF}, // light pink: g = 210
                 {0xA0A0A0, 0xA0A0A0}, // grey stays: g = 160
                 {0x00FFFF, 0xFFFFFF}, // yellow: g = 204
                 {0x808080, 0x808080}};
    // In monochrome output blue maps to black, the light colours to white, and the greys stay as
    // they are.
    SetMonochromePalette();
    for (const auto& row : table)
        EXPECT_EQ(OutputColor(row.in), row.monochrome) << std::hex << row.in;
    SetStandardPalette();
    // Inverted display also switches the copy raster operation to NOTSRCCOPY and the overlay pen
    // mode to pmMerge.
    InvertDisplay = true;
    EXPECT_EQ(OutputColor(0xFF8001), 0x994D01); // each channel 3/5, rounded
    EXPECT_EQ(CopyRasterOp(), NOTSRCCOPY);
    EXPECT_EQ(OverlayPenMode(), pmMerge);
    PrintMagnification = 4; // printing keeps the true colours
    EXPECT_EQ(OutputColor(0xFF8001), 0xFF8001);
    InvertDisplay = false;
    PrintMagnification = 1;
    EXPECT_EQ(OutputColor(0xFF8001), 0xFF8001);
    EXPECT_EQ(CopyRasterOp(), SRCCOPY);
    EXPECT_EQ(OverlayPenMode(), pmMask);
}

TEST(ColorOutput, AfterImageShadesAndBrightness) {
    PaletteGuard guard;
    AfterImageColorNo = 2;
    // Black at t = 0.5 becomes 0x808080, and yellow's zero channel rises to 0x40 at t = 0.25 while
    // its full channels stay full.
    EXPECT_EQ(AfterImageColor(0x000000), 0x808080); // t = 0.5
    EXPECT_EQ(AfterImageColor(0x00FFFF), 0x40FFFF); // lum = 1, t = 0.25
    AfterImageColorNo = 0;
    EXPECT_EQ(AfterImageColor(0x123456), 0x123456); // k = 0: unchanged
    // k > 1 used to spill into the neighbouring channel; now it gives white.
    EXPECT_EQ(AdjustBrightness(0x000000, 1.5L), 0xFFFFFF);
    // A factor of 4 also saturates at white, while a negative factor leaves the colour as it is.
    EXPECT_EQ(AdjustBrightness(0x2040C0, 4.0L), 0xFFFFFF);
    EXPECT_EQ(AdjustBrightness(0x2040C0, -1.0L), 0x2040C0);
}
