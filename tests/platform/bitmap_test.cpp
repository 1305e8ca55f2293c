// Bitmaps whose picture is made when first used: sizes reported before, the picture white or in
// the colour filled, and a canvas taken before a resize drawing into the new picture after a fill.
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <functional>

TEST(Bitmap, PictureIsMadeWhenFirstUsed) {
    TBitmap b(30, 20);
    EXPECT_EQ(b.Width(), 30);
    EXPECT_EQ(b.Height(), 20);
    EXPECT_FALSE(b.Empty());
    EXPECT_EQ(b.Image().width(), 30); // reading makes it: white
    EXPECT_EQ(b.Canvas().GetPixel(29, 19), clWhite);

    // Same size: the picture stays as drawn.
    b.Canvas().SetPixel(3, 4, clRed);
    b.SetSize(30, 20);
    EXPECT_EQ(b.Canvas().GetPixel(3, 4), clRed);

    // A new size keeps nothing; the canvas taken before draws into the new picture once filled.
    TCanvas& c = b.Canvas();
    b.SetSize(50, 40);
    EXPECT_EQ(b.Width(), 50);
    b.Fill(clBlue);
    c.SetPixel(45, 35, clRed);
    EXPECT_EQ(b.Image().width(), 50);
    EXPECT_EQ(b.Canvas().GetPixel(45, 35), clRed);
    EXPECT_EQ(b.Canvas().GetPixel(3, 4), clBlue);

    // Copies take the picture the source would show.
    TBitmap source(8, 6), copy;
    copy.Assign(source);
    EXPECT_EQ(copy.Width(), 8);
    EXPECT_EQ(copy.Canvas().GetPixel(7, 5), clWhite);

    b.SetSize(0, 10);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Width(), 0);
    // A size that cannot be allocated shows as soon as it is asked about.
    b.SetSize(1 << 30, 10);
    EXPECT_TRUE(b.Empty());
}

// The ink rectangle bounds every pixel unlike the fill colour, with exclusive right and bottom
// edges, and is empty for a blank picture.
TEST(Bitmap, InkBoundsEncloseEveryPixelUnlikeTheBackground) {
    TBitmap b(40, 30);
    EXPECT_TRUE(b.InkBounds(clWhite).IsEmpty());
    b.Canvas().SetPixel(5, 7, clBlack);
    EXPECT_EQ(b.InkBounds(clWhite), (TRect{5, 7, 6, 8}));
    b.Canvas().SetPixel(39, 2, clRed);
    b.Canvas().SetPixel(0, 29, clBlue);
    EXPECT_EQ(b.InkBounds(clWhite), (TRect{0, 2, 40, 30}));
    // Bounds found in one row widen with the rows below, on either side.
    TBitmap rows(40, 30);
    rows.Canvas().SetPixel(10, 3, clBlack);
    rows.Canvas().SetPixel(20, 4, clBlack);
    rows.Canvas().SetPixel(15, 5, clBlack);
    rows.Canvas().SetPixel(2, 6, clBlack);
    EXPECT_EQ(rows.InkBounds(clWhite), (TRect{2, 3, 21, 7}));
    // Against another background, the white pixels are the ink.
    b.Fill(clWhite);
    EXPECT_EQ(b.InkBounds(clBlue), (TRect{0, 0, 40, 30}));
    // A filled rectangle is cut to the picture and sets the pixels as a fill does.
    b.FillRect(TRect{30, 20, 50, 60}, clRed);
    EXPECT_EQ(b.InkBounds(clWhite), (TRect{30, 20, 40, 30}));
    TBitmap red(40, 30);
    red.Fill(clRed);
    EXPECT_EQ(b.Image().pixel(35, 25), red.Image().pixel(0, 0));
    b.FillRect(TRect{0, 0, 40, 30}, clWhite);
    EXPECT_TRUE(b.InkBounds(clWhite).IsEmpty());
}

// What a canvas paints lies within the rectangle it reports, for every kind of drawing, so that
// looking for ink only there finds all of it; a clip keeps it inside the clip.
TEST(Bitmap, PaintedBoundsHoldAllInkOfEveryDrawing) {
    TBitmap tile(6, 5);
    tile.Fill(clRed);
    tile.Canvas().SetPixel(2, 2, clWhite);
    const TPoint zigzag[] = {{10, 30}, {25, 12}, {33, 50}, {48, 20}};
    const std::pair<const char*, std::function<void(TCanvas&)>> drawings[] = {
        {"pixel", [](TCanvas& c) { c.SetPixel(27, 23, clBlack); }},
        {"thin line", [](TCanvas& c) { c.MoveTo(5, 60), c.LineTo(55, 8); }},
        {"thin dashes", [&](TCanvas& c) { c.Pen.Style = psDash, c.Polyline(zigzag); }},
        {"wide line", [](TCanvas& c) { c.Pen.Width = 5, c.MoveTo(12, 12), c.LineTo(40, 44); }},
        {"wide zigzag", [&](TCanvas& c) { c.Pen.Width = 3, c.Polyline(zigzag); }},
        {"xor zigzag",
         [&](TCanvas& c) {
             c.Pen.Width = 4, c.Pen.Mode = pmXor, c.Pen.Color = clRed, c.Polyline(zigzag);
         }},
        {"hatched polygon",
         [&](TCanvas& c) {
             c.Brush.Style = bsDiagCross, c.Brush.Color = clBlue, c.Polygon(zigzag);
         }},
        {"ellipse", [](TCanvas& c) { c.Ellipse(20, 25, 50, 45); }},
        {"wide arc", [](TCanvas& c) { c.Pen.Width = 3, c.Arc(8, 8, 40, 40, 40, 24, 8, 24); }},
        {"text", [](TCanvas& c) { c.TextOut(14, 33, QStringLiteral("Ag y=x²")); }},
        {"copy", [&](TCanvas& c) { c.Draw(31, 35, tile); }},
        {"transparent", [&](TCanvas& c) { c.DrawTransparent(16, 22, tile, clWhite); }},
        {"flood fill",
         [](TCanvas& c) {
             c.Rectangle(22, 24, 38, 36);
             c.Brush.Color = clBlue;
             c.FloodFill(30, 30);
         }},
    };
    for (bool clipped : {false, true})
        for (const auto& [name, draw] : drawings) {
            SCOPED_TRACE(std::string(name) + (clipped ? ", clipped" : ""));
            TBitmap b(64, 64);
            b.Fill(clWhite);
            TRasterCanvas& c = b.Canvas();
            c.ResetPainted();
            if (clipped) c.SetClipRect(TRect{20, 20, 40, 40});
            draw(c);
            const TRect ink = b.InkBounds(clWhite);
            const TRect painted = c.PaintedBounds();
            ASSERT_FALSE(ink.IsEmpty());
            EXPECT_EQ(IntersectRects(ink, painted), ink);
            EXPECT_EQ(b.InkBounds(clWhite, painted), ink);
            if (clipped) {
                EXPECT_EQ(IntersectRects(painted, TRect{20, 20, 40, 40}), painted);
            }
        }
    // Filling notes what it fills.
    TBitmap b(30, 20);
    b.Canvas().ResetPainted();
    b.FillRect(TRect{4, 5, 9, 7}, clBlack);
    EXPECT_EQ(b.Canvas().PaintedBounds(), (TRect{4, 5, 9, 7}));
    b.Fill(clWhite);
    EXPECT_EQ(b.Canvas().PaintedBounds(), (TRect{0, 0, 30, 20}));
}

// A shared picture is copied when either side is drawn on, and a picture about to be wholly
// overwritten is replaced instead of copied: neither side ever sees the other's drawing.
TEST(Bitmap, SharedPicturesStaySeparateWhenEitherIsDrawnOn) {
    TBitmap layer(20, 10), screen(20, 10);
    layer.Fill(clWhite);
    layer.Canvas().SetPixel(3, 3, clRed);
    screen.Share(layer);
    EXPECT_EQ(screen.Canvas().GetPixel(3, 3), clRed);
    // Feedback on the screen leaves the layer as it was.
    screen.Canvas().Pen.Color = clBlue;
    screen.Canvas().MoveTo(0, 5), screen.Canvas().LineTo(19, 5);
    EXPECT_EQ(screen.Canvas().GetPixel(10, 5), clBlue);
    EXPECT_EQ(layer.Canvas().GetPixel(10, 5), clWhite);
    // A redraw of the layer after a new share leaves the screen as it was.
    screen.Share(layer);
    layer.PrepareOverwrite();
    layer.Fill(clBlack);
    EXPECT_EQ(screen.Canvas().GetPixel(3, 3), clRed);
    EXPECT_EQ(screen.Canvas().GetPixel(10, 5), clWhite);
    EXPECT_EQ(layer.Canvas().GetPixel(3, 3), clBlack);
    // Unshared, a picture keeps its pixels until they are set.
    TBitmap alone(4, 4);
    alone.Canvas().SetPixel(1, 1, clRed);
    alone.PrepareOverwrite();
    EXPECT_EQ(alone.Canvas().GetPixel(1, 1), clRed);
}
