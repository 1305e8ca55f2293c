// Pixel tests of the raster canvas: pen modes, the line and rectangle rules, blits and brushes.
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Rows of the bitmap as characters: '.' white, '#' black, '?' anything else.
std::string Picture(const TBitmap& b) {
    std::string s;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            // Canvas() is reached through a const_cast because the helper takes a const bitmap;
            // the helper itself only calls GetPixel.
            const TColor c = const_cast<TBitmap&>(b).Canvas().GetPixel(x, y);
            // Colours other than exact white or black become '?', which no expected picture
            // contains, so any stray tinted pixel fails the comparison.
            s += c == clWhite ? '.' : c == clBlack ? '#' : '?';
        }
        s += '\n';
    }
    return s;
}

} // namespace

TEST(RasterCanvas, LineToLeavesItsEndPixelAndMovesThePen) {
    TBitmap b(6, 3);
    b.Canvas().MoveTo(0, 1);
    // LineTo draws from the pen up to one pixel short of the end, here x 0..3 on row 1, leaving
    // (4,1) white while the pen moves to (4,1).
    b.Canvas().LineTo(4, 1);
    EXPECT_EQ(Picture(b), "......\n####..\n......\n");
    EXPECT_EQ(b.Canvas().PenPos, (TPoint{4, 1}));
}

TEST(RasterCanvas, DiagonalAndSteepLinesStepAlongTheMajorAxis) {
    TBitmap b(5, 5);
    b.Canvas().MoveTo(0, 0);
    b.Canvas().LineTo(4, 4);
    b.Canvas().MoveTo(4, 0);
    // The steep line has major 4 and minor 1. Its x offset rounds to 0, 0, 1, 1 at steps 0..3,
    // giving (4,0), (4,1), (3,2), (3,3), and (3,3) is also on the diagonal.
    b.Canvas().LineTo(3, 4);
    EXPECT_EQ(Picture(b), "#...#\n.#..#\n..##.\n...#.\n.....\n");
}

TEST(RasterCanvas, LinesAreClippedWithoutChangingTheirPixels) {
    TBitmap whole(8, 8), clipped(8, 8);
    for (TBitmap* b : {&whole, &clipped}) {
        // Both bitmaps get the same two lines; only the second is clipped.
        if (b == &clipped) b->Canvas().SetClipRect(Rect(2, 1, 6, 7));
        // Endpoints this far outside the bitmap force the line to be cut, and the check below
        // shows the cut keeps exactly the pixels the whole line puts inside the clip.
        b->Canvas().MoveTo(-100000, -37000);
        b->Canvas().LineTo(100000, 41000);
        b->Canvas().MoveTo(1, 7);
        b->Canvas().LineTo(7, -5);
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Rect right and bottom are exclusive, so the clip covers x 2..5 and y 1..6; outside
            // it the clipped bitmap must stay white.
            const bool inside = x >= 2 && x < 6 && y >= 1 && y < 7;
            EXPECT_EQ(clipped.Canvas().GetPixel(x, y),
                      inside ? whole.Canvas().GetPixel(x, y) : clWhite)
                << x << "," << y;
        }
}

TEST(RasterCanvas, RectangleLeavesRightAndBottomEdges) {
    TBitmap b(6, 5);
    b.Canvas().Brush.Style = bsClear;
    // With a clear brush only the outline is drawn, over x 1..4 and y 1..3, so column 5 and row 4
    // are left.
    b.Canvas().Rectangle(1, 1, 5, 4);
    EXPECT_EQ(Picture(b), "......\n.####.\n.#..#.\n.####.\n......\n");
    TBitmap f(5, 4);
    f.Canvas().Pen.Style = psClear;
    f.Canvas().Brush.Color = clBlack;
    // With the pen cleared, the fill covers only x 0..2 and y 0..1, one pixel in from the right
    // and bottom of the outlined area.
    f.Canvas().Rectangle(0, 0, 4, 3);
    EXPECT_EQ(Picture(f), "###..\n###..\n.....\n.....\n");
    // FillRect, unlike Rectangle, fills the whole rect up to its exclusive edges, here every pixel
    // of the 5 x 4 bitmap.
    f.Canvas().FillRect(Rect(0, 0, 5, 4));
    EXPECT_EQ(Picture(f), "#####\n#####\n#####\n#####\n");
}

// One mode-table row: the pen colour drawn in mode over a bitmap filled with background must give
// expected at a covered pixel.
struct ModeCase {
    TPenMode mode;
    TColor pen, background, expected;
};

class PenModeTable : public testing::TestWithParam<ModeCase> {};

TEST_P(PenModeTable, LinePixelCombinesWithTheBackground) {
    const ModeCase c = GetParam();
    // Width 3 checks that wide pens combine the same way. Pixel (4,4) is on the line for both
    // widths, while row 0 lies outside both strokes and must keep the background.
    for (int width : {1, 3}) {
        TBitmap b(9, 9);
        b.Fill(c.background);
        b.Canvas().Pen.Color = c.pen;
        b.Canvas().Pen.Mode = c.mode;
        b.Canvas().Pen.Width = width;
        b.Canvas().MoveTo(1, 4);
        b.Canvas().LineTo(8, 4);
        EXPECT_EQ(b.Canvas().GetPixel(4, 4), c.expected) << "width " << width;
        EXPECT_EQ(b.Canvas().GetPixel(4, 0), c.background);
    }
}

// Worked rows: mask gives 0x0F0FF0 & 0x00FF80 = 0x000F80, merge ORs them to 0x0FFFF0, XOR gives
// 0x0FF070, Not ignores the pen and inverts the background to 0xFF007F, and NotCopy inverts the
// pen to 0xF0F00F.
INSTANTIATE_TEST_SUITE_P(
    Modes, PenModeTable,
    testing::Values(ModeCase{pmCopy, 0x123456, 0xFFFFFF, 0x123456},
                    // Mask: white pens are transparent, colours AND into the background.
                    ModeCase{pmMask, 0xFFFFFF, 0x00FF80, 0x00FF80},
                    ModeCase{pmMask, 0x0F0FF0, 0x00FF80, 0x000F80},
                    ModeCase{pmMerge, 0x0F0FF0, 0x00FF80, 0x0FFFF0},
                    ModeCase{pmXor, 0x0F0FF0, 0x00FF80, 0x0FF070},
                    ModeCase{pmNot, 0x0F0FF0, 0x00FF80, 0xFF007F},
                    ModeCase{pmNotCopy, 0x0F0FF0, 0x00FF80, 0xF0F00F}));

TEST(RasterCanvas, XorDrawnTwiceRestoresThePicture) {
    TBitmap b(40, 30);
    b.Canvas().Brush.Color = 0x3366CC;
    b.Canvas().Ellipse(3, 3, 30, 25);
    // The deep copy is taken after the filled ellipse, so the XOR passes start from a picture that
    // already has colour.
    QImage before = b.Image().copy();
    TCanvas& c = b.Canvas();
    c.Pen.Mode = pmXor;
    c.Pen.Color = 0x55AA33;
    c.Brush.Color = 0x00FFFF;
    // Both passes issue the same drawings with the same pens. Because XOR undoes itself, the image
    // returns only if the second pass combines the same pixels, at widths 1 and 4, as the first.
    for (int pass = 0; pass < 2; ++pass) {
        for (int w : {1, 4}) {
            c.Pen.Width = w;
            const TPoint pts[] = {{2, 2}, {35, 8}, {10, 27}, {30, 20}};
            c.Polyline(pts);
            c.Polygon(pts);
            c.Rectangle(5, 5, 20, 17);
            c.Ellipse(1, 1, 38, 28);
            c.Pie(0, 0, 30, 30, 30, 0, 0, 15);
        }
    }
    EXPECT_TRUE(b.Image() == before);
}

TEST(RasterCanvas, CopyModesCombineWholeLayers) {
    TBitmap layer(4, 1), target(4, 1);
    const TColor src[4] = {clWhite, 0x00FF00, clBlack, 0x808080};
    for (int x = 0; x < 4; ++x) layer.Canvas().SetPixel(x, 0, src[x]);
    struct {
        TCopyMode rop;
        TColor expected[4];
    } table[] = {{SRCCOPY, {clWhite, 0x00FF00, clBlack, 0x808080}},
                 {SRCAND, {0x0000FF, 0x000000, 0x000000, 0x000080}},
                 {SRCPAINT, {clWhite, 0x00FFFF, 0x0000FF, 0x8080FF}},
                 {NOTSRCCOPY, {clBlack, 0xFF00FF, clWhite, 0x7F7F7F}}};
    for (const auto& row : table) {
        // The target is refilled with 0x0000FF for each row, so every raster op meets the same
        // destination. For example, SRCAND keeps 0x000080 of grey 0x808080, and SRCPAINT ORs them
        // to 0x8080FF.
        target.Fill(0x0000FF);
        target.Canvas().CopyMode = row.rop;
        target.Canvas().Draw(0, 0, layer);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.Canvas().GetPixel(x, 0), row.expected[x])
                << std::hex << row.rop << " " << x;
    }
}

TEST(RasterCanvas, StretchDrawAndTransparentCopy) {
    TBitmap src(2, 2), dst(4, 4);
    src.Canvas().SetPixel(0, 0, clBlack);
    // Stretching 2 x 2 to 4 x 4 doubles each source pixel, so the black (0,0) becomes the 2 x 2
    // block at the top left.
    dst.Canvas().StretchDraw(Rect(0, 0, 4, 4), src);
    EXPECT_EQ(Picture(dst), "##..\n##..\n....\n....\n");
    dst.Fill(0x0000FF);
    // White is the transparent colour. The black src (0,0) lands at (1,1), while the white src
    // (1,1) is skipped, leaving dst (2,2) at its fill.
    dst.Canvas().DrawTransparent(1, 1, src, clWhite);
    EXPECT_EQ(dst.Canvas().GetPixel(1, 1), clBlack);
    EXPECT_EQ(dst.Canvas().GetPixel(2, 2), 0x0000FF);
}

TEST(RasterCanvas, HatchStylesHaveTheirOrientation) {
    struct {
        TBrushStyle style;
        const char* tile; // the 8x8 tile's first 3 rows, each 8 pixels
    } table[] = {{bsHorizontal, "########\n........\n........\n"},
                 {bsVertical, "#.......\n#.......\n#.......\n"},
                 {bsFDiagonal, "#.......\n.#......\n..#.....\n"},
                 {bsBDiagonal, ".......#\n......#.\n.....#..\n"},
                 {bsCross, "########\n#.......\n#.......\n"},
                 {bsDiagCross, "#......#\n.#....#.\n..#..#..\n"}};
    for (const auto& row : table) {
        TBitmap b(8, 3);
        b.Canvas().Brush.Style = row.style;
        b.Canvas().Brush.Color = clBlack;
        // The 8 x 3 bitmap shows the tile's first three rows. Hatch lines take the brush colour,
        // and the '.' pixels stay white.
        b.Canvas().FillRect(Rect(0, 0, 8, 3));
        EXPECT_EQ(Picture(b), row.tile) << int(row.style);
    }
}

TEST(RasterCanvas, PatternBrushIsAlignedToTheCanvasOrigin) {
    TBitmap pattern(8, 8);
    pattern.Canvas().SetPixel(0, 0, clBlack);
    TBitmap b(12, 10);
    b.Canvas().Brush.Bitmap = &pattern;
    // The pattern repeats from canvas (0,0), not from the rect's corner, so its black pixel falls
    // on multiples of 8. Of (0,0), (8,0), (0,8) and (8,8), only (8,8) lies inside x 3..11, y 3..9.
    b.Canvas().FillRect(Rect(3, 3, 12, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(b.Canvas().GetPixel(x, y), (x == 8 && y == 8) ? clBlack : clWhite);
}

TEST(RasterCanvas, WideDashedPenHasFlatOrRoundCaps) {
    // A 3-pixel dashed line: dashes of 9 pixels, gaps of 3; round caps reach into the gaps.
    for (TPenEndCap cap : {pecFlat, pecRound}) {
        TBitmap b(40, 9);
        TCanvas& c = b.Canvas();
        c.Pen.Width = 3;
        c.Pen.Style = psDash;
        c.Pen.Geometric = true;
        c.Pen.EndCap = cap;
        c.Brush.Style = bsClear;
        c.MoveTo(2, 4);
        c.LineTo(38, 4);
        // The flat first dash covers x 2..10 and rows 3..5, the gap 11..13; round caps add half
        // the width at both ends of every dash and so close the gaps.
        const TColor capped = cap == pecFlat ? clWhite : clBlack;
        EXPECT_EQ(c.GetPixel(2, 4), clBlack);
        EXPECT_EQ(c.GetPixel(10, 4), clBlack);
        EXPECT_EQ(c.GetPixel(11, 4), capped);
        EXPECT_EQ(c.GetPixel(12, 4), capped);
        // At the start, the round cap reaches one pixel left to x 1 but not to x 0.
        EXPECT_EQ(c.GetPixel(1, 4), capped);
        EXPECT_EQ(c.GetPixel(0, 4), clWhite);
        EXPECT_EQ(c.GetPixel(6, 3), clBlack);
        EXPECT_EQ(c.GetPixel(6, 5), clBlack);
        // A 3-pixel pen centred on row 4 covers rows 3..5 only.
        EXPECT_EQ(c.GetPixel(6, 2), clWhite);
        EXPECT_EQ(c.GetPixel(6, 6), clWhite);
    }
}

TEST(RasterCanvas, CosmeticDashesAreEighteenOnSixOff) {
    TBitmap b(50, 1);
    b.Canvas().Pen.Style = psDash;
    b.Canvas().Brush.Style = bsClear;
    b.Canvas().MoveTo(0, 0);
    // The line draws x 0..49: dashes at 0..17 and 24..41, gaps at 18..23 and 42..47, and a last
    // dash cut short to 48..49.
    b.Canvas().LineTo(50, 0);
    std::string row = Picture(b);
    EXPECT_EQ(row, std::string(18, '#') + std::string(6, '.') + std::string(18, '#') +
                       std::string(6, '.') + "##\n");
}

// A polyline of one-pixel steps, as traced curves are made, draws the pixels and the dashes of
// the one straight line; steps that start outside the clip draw nothing and still count for
// the dashes.
TEST(RasterCanvas, OnePixelStepsDrawAsTheWholeLine) {
    for (const bool clipped : {false, true}) {
        TBitmap steps(50, 3), line(50, 3);
        for (TBitmap* b : {&steps, &line}) {
            b->Canvas().Pen.Style = psDash;
            b->Canvas().Brush.Style = bsClear;
            // The clip keeps x 10..39 on all three rows.
            if (clipped) b->Canvas().SetClipRect(TRect{10, 0, 40, 3});
        }
        std::vector<TPoint> points;
        // 51 points make 50 one-pixel segments covering the same x 0..49 as the single LineTo.
        for (int x = 0; x <= 50; ++x) points.emplace_back(x, 1);
        steps.Canvas().Polyline(points);
        line.Canvas().MoveTo(0, 1);
        line.Canvas().LineTo(50, 1);
        EXPECT_EQ(Picture(steps), Picture(line)) << (clipped ? "clipped" : "whole");
        // Pixel 20 stays white even when clipped, so the dash count ran through the hidden steps
        // 0..9. Had it restarted at the clip edge, the first dash would cover x 10..27.
        EXPECT_EQ(steps.Canvas().GetPixel(5, 1), clipped ? clWhite : clBlack);
        EXPECT_EQ(steps.Canvas().GetPixel(20, 1), clWhite); // in the first gap
        EXPECT_EQ(steps.Canvas().GetPixel(30, 1), clBlack);
    }
}

TEST(RasterCanvas, TextIsDrawnFromTheTopOfItsCell) {
    TBitmap b(60, 30);
    TCanvas& c = b.Canvas();
    c.Font.Height = -16;
    c.Brush.Style = bsClear;
    c.TextOut(5, 4, "HH");
    // The scan finds the topmost and leftmost inked pixels. If nothing were drawn, top would stay
    // 100 and fail the bound below.
    int top = 100, left = 100;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (c.GetPixel(x, y) != clWhite) top = std::min(top, y), left = std::min(left, x);
    // Ink must start at or below y 4 and within 6 rows of it, so the y given to TextOut is the top
    // of the character cell, not the baseline.
    EXPECT_GE(top, 4);
    EXPECT_LE(top, 4 + 6);
    EXPECT_GE(left, 5);
    EXPECT_GT(c.TextWidth("HH"), c.TextWidth("H"));
}

TEST(RasterCanvas, FloodFillFillsTheConnectedArea) {
    TBitmap b(6, 4);
    b.Canvas().Brush.Style = bsClear;
    b.Canvas().Rectangle(0, 0, 4, 4);
    b.Canvas().Brush.Style = bsSolid;
    b.Canvas().Brush.Color = clBlack;
    // The outline encloses the white interior x 1..2, y 1..2. FloodFill from (1,1) paints only
    // that connected area, so columns 4 and 5 stay white.
    b.Canvas().FloodFill(1, 1);
    EXPECT_EQ(Picture(b), "####..\n####..\n####..\n####..\n");
}

// Lines from the centre of an 11 x 11 bitmap to every pixel of a square around it, in every
// octant: each pixel the rule gives (from the start, not including the end, the minor offset
// floor((2 i minor + major) / (2 major)) at step i) is drawn and no other, whether the line lies
// inside the clip or the clip cuts it.
TEST(RasterCanvas, LinesInsideAndAcrossTheClipKeepTheStepRule) {
    // Radius 1 lines draw only their start pixel. Lines of radius 4 and 5 cross the off-centre
    // clip, and radius 5 endpoints sit on the bitmap border.
    for (const int r : {1, 4, 5}) {
        for (int tx = -r; tx <= r; ++tx)
            for (int ty = -r; ty <= r; ++ty) {
                if (std::max(std::abs(tx), std::abs(ty)) != r) continue;
                const int major = std::max(std::abs(tx), std::abs(ty));
                const int minor = std::min(std::abs(tx), std::abs(ty));
                // Equal offsets count as x-major; for diagonals k equals i, so either choice gives
                // the same pixels.
                const bool xMajor = std::abs(tx) >= std::abs(ty);
                for (const bool clipped : {false, true}) {
                    TBitmap b(11, 11);
                    const TRect clip = Rect(2, 3, 8, 9);
                    if (clipped) b.Canvas().SetClipRect(clip);
                    b.Canvas().MoveTo(5, 5);
                    b.Canvas().LineTo(5 + tx, 5 + ty);
                    // 11 rows of 11 characters plus a newline, as Picture builds them, so (x, y)
                    // sits at index y * 12 + x.
                    std::string expected(11 * 12, '.');
                    for (int y = 0; y < 11; ++y) expected[y * 12 + 11] = '\n';
                    for (int i = 0; i < major; ++i) {
                        // k is i * minor / major rounded with halves up. For tx 5, ty 2 it runs 0,
                        // 0, 1, 1, 2, drawing (5,5), (6,5), (7,6), (8,6), (9,7) and leaving the
                        // end (10,7).
                        const int k = (2 * i * minor + major) / (2 * major);
                        const int x = 5 + (xMajor ? i : k) * (tx < 0 ? -1 : 1);
                        const int y = 5 + (xMajor ? k : i) * (ty < 0 ? -1 : 1);
                        // Clipped pixels are dropped from the expectation, but the rest keep their
                        // places from the unclipped start.
                        if (clipped && (x < clip.Left || x >= clip.Right || y < clip.Top ||
                                        y >= clip.Bottom))
                            continue;
                        expected[y * 12 + x] = '#';
                    }
                    EXPECT_EQ(Picture(b), expected)
                        << "to " << tx << "," << ty << (clipped ? " clipped" : "");
                }
            }
    }
}
