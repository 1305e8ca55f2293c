// The connected-figure row icons: every type keeps the marker pixels the colouring reads, lines
// take the figure's colour, filled types are filled inside only, and the background turns white.
#include "datapanel/segment_icons.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor Red = 0x0000FF, Green = 0x00FF00;

int Count(const QImage& img, TColor c) {
    const QRgb want = ColorToRgb32(c) & 0xFFFFFF;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == want;
    return n;
}

TEST(SegmentIcons, EveryTypeCarriesItsMarkersAndLines) {
    for (int type = 1; type <= 13; ++type) {
        SCOPED_TRACE(type);
        const QImage icon = SegmentTypeIcon(type);
        ASSERT_EQ(icon.size(), QSize(30, 20));
        const QRgb background = icon.pixel(0, 0), line = icon.pixel(2, 0);
        EXPECT_NE(background, line);
        EXPECT_EQ(icon.pixel(1, 0), background);
        int lines = 0;
        for (int y = 1; y < 20; ++y)
            for (int x = 0; x < 30; ++x) lines += icon.pixel(x, y) == line;
        if (type == 4)
            EXPECT_EQ(lines, 0); // the type that draws nothing
        else
            EXPECT_GT(lines, 10);
    }
}

TEST(SegmentIcons, ColouredAsTheFigureAndFilledInsideOnly) {
    for (int type = 1; type <= 13; ++type) {
        SCOPED_TRACE(type);
        Tsegment seg;
        seg.SegType = static_cast<std::uint8_t>(type);
        seg.Colorno = Red;
        seg.DcolorNo = Green;
        seg.PtnNo = 1;
        TBitmap icon;
        ColorSegmentIcon(icon, seg);
        const QImage& img = icon.Image();
        const bool filled = type == 5 || type == 7 || type == 8 || type == 10;
        if (filled) {
            EXPECT_GT(Count(img, Green), 40);
            EXPECT_EQ(img.pixel(29, 19) & 0xFFFFFF, 0xFFFFFFu); // the outside stays white
        } else {
            EXPECT_EQ(Count(img, Green), 0);
        }
        if (type != 4) {
            EXPECT_GT(Count(img, Red), 10);
        }
        EXPECT_EQ(Count(img, Red) + Count(img, Green) + Count(img, clWhite), 30 * 20);
        for (int x = 0; x <= 2; ++x) EXPECT_EQ(img.pixel(x, 0) & 0xFFFFFF, 0xFFFFFFu);
    }

    // A pattern fills part of the inside, a white fill leaves it white.
    Tsegment rect;
    rect.SegType = 5;
    rect.Colorno = Red;
    rect.DcolorNo = Green;
    rect.PtnNo = 1;
    TBitmap solid, checker, none;
    ColorSegmentIcon(solid, rect);
    rect.PtnNo = 2;
    ColorSegmentIcon(checker, rect);
    EXPECT_GT(Count(checker.Image(), Green), Count(solid.Image(), Green) / 3);
    EXPECT_LT(Count(checker.Image(), Green), Count(solid.Image(), Green) * 2 / 3);
    rect.DcolorNo = clWhite;
    ColorSegmentIcon(none, rect);
    EXPECT_EQ(Count(none.Image(), Green), 0);
}

TEST(SegmentIcons, TheRowPictureShowsTheVertexLetters) {
    Tsegment seg;
    seg.SegType = 1;
    seg.Colorno = Red;
    seg.vertex[1] = 1;
    seg.vertex[2] = 250;
    TBitmap image(190, 23);
    TFont font;
    font.SetSize(12);
    DrawSegmentRowImage(image, seg, font);
    const QImage& img = image.Image();
    int ink = 0;
    for (int y = 2; y < 21; ++y)
        for (int x = 40; x < 80; ++x) ink += (img.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_GT(ink, 20);                // the letters "Px" in black
    EXPECT_GT(Count(img, Red), 10);    // the icon's line
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0x808080u); // the sunken frame
}

} // namespace
