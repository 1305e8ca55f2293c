// A recorded drawing replayed onto a bitmap must equal the same drawing done directly.
#include "platform/bitmap.h"
#include "platform/metafile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One drawing that touches every primitive with several pens, brushes and modes.
void DrawEverything(TCanvas& c, const TBitmap& sprite, const TBitmap& pattern) {
    // The zigzag is drawn twice, first dashed and then with a 3-pixel pen in mask mode, so the
    // recording must carry both the pen style and the raster mode of a polyline.
    const TPoint zigzag[] = {{3, 40}, {20, 5}, {37, 40}, {55, 8}, {70, 38}};
    const TPoint star[] = {{80, 5}, {95, 45}, {62, 18}, {98, 18}, {65, 45}};
    c.Pen.Color = 0x0000FF;
    c.MoveTo(0, 0);
    c.LineTo(99, 59);
    c.Pen.Style = psDash;
    c.Polyline(zigzag);
    c.Pen.Style = psSolid;
    c.Pen.Width = 3;
    c.Pen.Mode = pmMask;
    c.Pen.Color = 0x00FFFF;
    c.Polyline(zigzag);
    c.Pen.Geometric = true;
    c.Pen.EndCap = pecFlat;
    c.Pen.Style = psDashDot;
    c.MoveTo(5, 55);
    c.LineTo(95, 50);
    // A default TPen ends the geometric, flat-capped dash-dot pen before the filled shapes, so
    // they are outlined with the plain pen.
    c.Pen = TPen{};
    c.Brush.Color = 0xC0FFC0;
    c.Polygon(star);
    c.Brush.Style = bsDiagCross;
    c.Brush.Color = 0xFF0000;
    c.Rectangle(10, 10, 40, 30);
    // The brush keeps only a pointer to pattern, and it is cleared again before the arc so later
    // fills are solid.
    c.Brush.Bitmap = &pattern;
    c.Ellipse(50, 20, 90, 58);
    c.Brush.Bitmap = nullptr;
    c.Brush.Style = bsSolid;
    // The arc, pie and chord are drawn with a grey XOR pen, so a replay that keeps the colour but
    // loses the mode gives other pixels.
    c.Pen.Mode = pmXor;
    c.Pen.Color = 0x808080;
    c.Arc(0, 0, 60, 60, 60, 30, 30, 0);
    c.Pie(40, 0, 100, 50, 100, 25, 70, 50);
    c.Chord(0, 20, 50, 60, 0, 40, 50, 40);
    c.Pen.Mode = pmCopy;
    c.FillRect(Rect(2, 2, 6, 6));
    c.FrameRect(Rect(8, 2, 14, 8));
    c.Font.Height = -12;
    c.Font.Color = 0x008000;
    c.TextOut(4, 44, "y=x²");
    // The Symbol font with a clear brush gives a text record with another font and no background
    // box.
    c.Font.Name = "Symbol";
    c.Brush.Style = bsClear;
    c.TextOut(60, 44, "p");
    // The clip limits the SRCAND and NOTSRCCOPY copies of the sprite; the transparent copy at (0,
    // 50) and the last pixel come after ClearClip and lie outside that rectangle.
    c.SetClipRect(Rect(20, 20, 80, 50));
    c.CopyMode = SRCAND;
    c.Draw(15, 15, sprite);
    c.CopyMode = NOTSRCCOPY;
    c.StretchDraw(Rect(60, 30, 90, 60), sprite);
    c.ClearClip();
    c.CopyMode = SRCCOPY;
    c.DrawTransparent(0, 50, sprite, clWhite);
    c.SetPixel(99, 0, 0x123456);
}

} // namespace

TEST(Metafile, ReplayAtOneToOneEqualsDirectDrawing) {
    TBitmap sprite(12, 8), pattern(8, 8);
    sprite.Fill(0x40C080);
    sprite.Canvas().Ellipse(2, 1, 10, 7);
    sprite.Canvas().SetPixel(0, 0, clWhite);
    for (int i = 0; i < 8; ++i) pattern.Canvas().SetPixel(i, (i * 3) % 8, 0x0080FF);

    TBitmap direct(100, 60), replayed(100, 60);
    DrawEverything(direct.Canvas(), sprite, pattern);

    TMetafile mf;
    mf.Width = 100;
    mf.Height = 60;
    TMetafileCanvas recorder(mf);
    DrawEverything(recorder, sprite, pattern);
    // There are 18 drawing calls in DrawEverything; MoveTo, pen, brush, font, copy mode and clip
    // changes add no record of their own.
    EXPECT_EQ(mf.Count(), 18u);
    // The pattern bitmap may change or go away after recording.
    pattern.Fill(clBlack);

    // The odd pen colour set before replay lets the check after it show that replay put back the
    // state it changed.
    replayed.Canvas().Pen.Color = 0x111111;
    mf.Replay(replayed.Canvas());
    EXPECT_TRUE(replayed.Image() == direct.Image());
    EXPECT_EQ(replayed.Canvas().Pen.Color, 0x111111); // the target's state is restored
}

TEST(Metafile, ReplayAtMagnificationScalesCoordinatesAndPens) {
    TMetafile mf;
    TMetafileCanvas recorder(mf);
    recorder.Pen.Width = 1;
    recorder.MoveTo(1, 1);
    recorder.LineTo(4, 1);
    recorder.Brush.Color = clBlack;
    recorder.FillRect(Rect(0, 3, 2, 4));
    TBitmap big(20, 20);
    mf.Replay(big.Canvas(), 4);
    // The line becomes 4 pixels wide, from x 4 to about 16; the fill covers 0..7 x 12..15.
    EXPECT_EQ(big.Canvas().GetPixel(8, 4), clBlack);
    EXPECT_EQ(big.Canvas().GetPixel(8, 5), clBlack);
    // (8, 8) lies below the 4-pixel line and (8, 15) just right of the fill, so a line or fill
    // scaled too far would show there.
    EXPECT_EQ(big.Canvas().GetPixel(8, 8), clWhite);
    EXPECT_EQ(big.Canvas().GetPixel(7, 15), clBlack);
    EXPECT_EQ(big.Canvas().GetPixel(8, 15), clWhite);
}

TEST(Metafile, ReplayAtMagnificationScalesText) {
    TMetafile mf;
    TMetafileCanvas recorder(mf);
    recorder.Font.Height = -12;
    recorder.TextOut(4, 2, "Ag");
    TBitmap replayed(80, 60), direct(80, 60);
    // Replay at 3 must match direct drawing at three times the place, (4, 2) to (12, 6), and three
    // times the font height, -12 to -36.
    mf.Replay(replayed.Canvas(), 3);
    direct.Canvas().Font.Height = -36;
    direct.Canvas().TextOut(12, 6, "Ag");
    EXPECT_TRUE(replayed.Image() == direct.Image());
}

// Bands whose tops are multiples of the magnified pattern size piece together the whole picture.
TEST(Metafile, ReplayInBandsEqualsTheWholeReplay) {
    TBitmap sprite(12, 8), pattern(8, 8);
    sprite.Fill(0x40C080);
    for (int i = 0; i < 8; ++i) pattern.Canvas().SetPixel(i, (i * 3) % 8, 0x0080FF);
    TMetafile mf;
    TMetafileCanvas recorder(mf);
    DrawEverything(recorder, sprite, pattern);

    TBitmap whole(200, 120), band(200, 32), pieced(200, 120);
    mf.Replay(whole.Canvas(), 2);
    // At magnification 2 the 8-pixel pattern repeats every 16 pixels; bands of 32 start at 0, 32,
    // 64 and 96, so brush patterns join at each seam.
    for (int top = 0; top < 120; top += 32) {
        band.Fill(clWhite);
        mf.Replay(band.Canvas(), 2, TPoint{0, top});
        pieced.Canvas().Draw(0, top, band);
    }
    EXPECT_TRUE(pieced.Image() == whole.Image());
}

// Text wholly outside the clip is not recorded; text that reaches into it is.
TEST(Metafile, TextWhollyOutsideTheClipIsNotRecorded) {
    TMetafile mf;
    TMetafileCanvas recorder(mf);
    // In the clip 0..100 x 0..50, "-5" at x -60 ends left of it and "below" starts at y 60; "-4"
    // at x -8 reaches in, and the unclipped "-5" is kept second.
    recorder.SetClipRect(Rect(0, 0, 100, 50));
    recorder.TextOut(-60, 10, "-5");
    recorder.TextOut(20, 60, "below");
    recorder.TextOut(-8, 10, "-4");
    recorder.ClearClip();
    recorder.TextOut(-60, 10, "-5");
    ASSERT_EQ(mf.Count(), 2u);
    EXPECT_EQ(mf.Records()[0].text, QStringLiteral("-4"));
    EXPECT_EQ(mf.Records()[1].text, QStringLiteral("-5"));
}

TEST(NullCanvas, KeepsOnlyThePenPosition) {
    TNullCanvas c;
    // Rectangle leaves PenPos where LineTo put it, and TextWidth still measures text.
    c.MoveTo(3, 4);
    c.LineTo(10, 12);
    c.Rectangle(0, 0, 5, 5);
    EXPECT_EQ(c.PenPos, (TPoint{10, 12}));
    EXPECT_GT(c.TextWidth("abc"), 0);
}
