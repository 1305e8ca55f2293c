// Styled lines and polygons, geometric pens, fill patterns and the filling routines.
#include "core/brush_pattern.h"
#include "core/canvas_fill.h"
#include "core/document_options.h"
#include "core/styled_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Scans every pixel and counts those that differ from `c`; 0 means the canvas shows only `c`.
int CountNot(TBitmap& b, TColor c) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) n += b.Canvas().GetPixel(x, y) != c;
    return n;
}

// capStyle is a global. Resetting it in a destructor keeps a test that fails midway from leaving
// it set for later tests.
struct CapGuard {
    ~CapGuard() { capStyle = false; }
};

} // namespace

// Numbers 0–4 map to clear, solid, dash, dot and dash-dot; 5, 6 and 255 fall back to solid.
TEST(StyledLines, LineStyleNumbers) {
    const TPenStyle expected[] = {psClear, psSolid, psDash, psDot, psDashDot, psSolid, psSolid};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(LineStylePen(std::uint8_t(i)), expected[i]) << i;
    EXPECT_EQ(LineStylePen(255), psSolid);
}

// The cases show that SetGeometricPen returns true only when it switches to a geometric pen. A
// solid 3-pixel pen with capStyle off stays as it is. A dashed 3-pixel pen switches, with round
// caps. With capStyle on, the caps are flat even though round ones were asked for. A dashed
// 1-pixel pen stays cosmetic. The brush is left clear in every case checked.
TEST(StyledLines, GeometricPenTakesItsCapsFromCapStyleAndLeavesTheBrushClear) {
    CapGuard guard;
    TBitmap b(4, 4);
    TCanvas& c = b.Canvas();
    c.Pen.Width = 3;
    EXPECT_FALSE(SetGeometricPen(c, PS_ENDCAP_ROUND)); // solid, capStyle off: unchanged
    EXPECT_FALSE(c.Pen.Geometric);
    EXPECT_EQ(c.Brush.Style, bsClear);
    c.Brush.Style = bsSolid;
    c.Pen.Style = psDash;
    EXPECT_TRUE(SetGeometricPen(c, PS_ENDCAP_ROUND));
    EXPECT_TRUE(c.Pen.Geometric);
    EXPECT_EQ(c.Pen.EndCap, pecRound);
    EXPECT_EQ(c.Brush.Style, bsClear);
    capStyle = true;
    c.Pen = TPen{};
    c.Pen.Width = 3;
    EXPECT_TRUE(SetGeometricPen(c, PS_ENDCAP_ROUND));
    EXPECT_EQ(c.Pen.EndCap, pecFlat);
    c.Pen = TPen{};
    c.Pen.Style = psDash; // one pixel wide: the cosmetic dashes stay
    EXPECT_FALSE(SetGeometricPen(c, PS_ENDCAP_ROUND));
    EXPECT_FALSE(c.Pen.Geometric);
}

// Runs once with round caps and once with flat caps. A black pen in mask mode on white only
// darkens pixels, so pixel (11,4) in the gap and pixel (1,4) before the start show whether the
// caps stick out.
TEST(StyledLines, DashedThreePixelLineHasRoundOrFlatEndsByCapStyle) {
    CapGuard guard;
    for (bool flat : {false, true}) {
        capStyle = flat;
        TBitmap b(40, 9);
        TCanvas& c = b.Canvas();
        c.Pen.Width = 3;
        c.Pen.Style = psDash;
        c.Pen.Mode = pmMask;
        const std::vector<TPoint> pts{{2, 4}, {38, 4}};
        DrawStyledPolyline(c, pts);
        // Dash 2..10, gap 11..13: round ends reach into the gap and before the start.
        EXPECT_EQ(c.GetPixel(11, 4), flat ? clWhite : clBlack);
        EXPECT_EQ(c.GetPixel(1, 4), flat ? clWhite : clBlack);
        EXPECT_EQ(c.GetPixel(6, 3), clBlack);
        EXPECT_FALSE(c.Pen.Geometric); // the pen is restored
        EXPECT_EQ(c.Brush.Style, bsSolid);
    }
}

// Mask mode ANDs the pen into the background: 0x00FFFF & 0xFF00FF = 0x0000FF. The 2-pixel line on
// row 2 does not reach row 0.
TEST(StyledLines, MaskModeLineAndsIntoTheBackground) {
    TBitmap b(10, 5);
    b.Fill(0x00FFFF);
    TCanvas& c = b.Canvas();
    c.Pen.Mode = pmMask;
    c.Pen.Color = 0xFF00FF;
    c.Pen.Width = 2;
    const std::vector<TPoint> pts{{1, 2}, {8, 2}};
    DrawStyledPolyline(c, pts);
    EXPECT_EQ(c.GetPixel(4, 2), 0x0000FF);
    EXPECT_EQ(c.GetPixel(4, 0), 0x00FFFF);
}

// The first pass uses a clear pen; the second uses a white copy pen drawn onto black. In both
// passes the canvas stays all black, so neither pen leaves a mark.
TEST(StyledLines, ClearOrWhitePenDrawsNothing) {
    for (TColor color : {clBlack, clWhite}) {
        TBitmap b(10, 10);
        TCanvas& c = b.Canvas();
        c.Pen.Color = color;
        c.Pen.Width = 3;
        c.Pen.Style = color == clBlack ? psClear : psSolid;
        c.Pen.Mode = pmCopy;
        const std::vector<TPoint> pts{{1, 1}, {8, 8}};
        DrawStyledPolyline(c, pts);
        b.Fill(clBlack);
        DrawStyledPolyline(c, pts); // white copy pen: still nothing
        EXPECT_EQ(CountNot(b, clBlack), 0);
    }
}

// With a white brush, the interior keeps the white background and only the closed black outline is
// drawn. A coloured brush fills the interior and is left on the canvas unchanged.
TEST(StyledLines, WhiteSolidBrushPolygonDrawsOnlyItsOutline) {
    const std::vector<TPoint> square{{2, 2}, {12, 2}, {12, 12}, {2, 12}};
    TBitmap b(16, 16);
    TCanvas& c = b.Canvas();
    c.Brush.Color = clWhite;
    DrawStyledPolygon(c, square);
    EXPECT_EQ(c.GetPixel(7, 7), clWhite);
    EXPECT_EQ(c.GetPixel(2, 7), clBlack);
    EXPECT_EQ(c.GetPixel(12, 12), clBlack); // the outline is closed
    c.Brush.Color = 0x00FF00;
    DrawStyledPolygon(c, square);
    EXPECT_EQ(c.GetPixel(7, 7), 0x00FF00);
    EXPECT_EQ(c.Brush.Color, 0x00FF00);
}

// Numbers 4–8 give the five hatch styles with no bitmap; 0, 9 and -1 give clear. Number 2 paints
// `work` as a checkerboard of the brush colour and white, and 3 paints a sparser grid; both point
// the brush at `work`. A white brush turns hatch 5 into a solid fill.
TEST(BrushPattern, NumbersGiveHatchesPatternsAndClear) {
    TBitmap work;
    TBrush brush;
    brush.Color = 0x0000FF;
    const TBrushStyle hatches[] = {bsDiagCross, bsBDiagonal, bsFDiagonal, bsVertical, bsHorizontal};
    for (int n = 4; n <= 8; ++n) {
        SetBrushPattern(n, brush, work);
        EXPECT_EQ(brush.Style, hatches[n - 4]);
        EXPECT_EQ(brush.Bitmap, nullptr);
    }
    for (int n : {0, 9, -1}) {
        SetBrushPattern(n, brush, work);
        EXPECT_EQ(brush.Style, bsClear) << n;
    }
    SetBrushPattern(2, brush, work);
    ASSERT_EQ(brush.Bitmap, &work);
    EXPECT_EQ(work.Canvas().GetPixel(0, 0), 0x0000FF);
    EXPECT_EQ(work.Canvas().GetPixel(1, 0), clWhite);
    EXPECT_EQ(work.Canvas().GetPixel(1, 1), 0x0000FF);
    SetBrushPattern(3, brush, work);
    EXPECT_EQ(work.Canvas().GetPixel(2, 2), 0x0000FF);
    EXPECT_EQ(work.Canvas().GetPixel(2, 1), clWhite);
    EXPECT_EQ(work.Canvas().GetPixel(1, 1), clWhite);
    brush.Color = clWhite;
    SetBrushPattern(5, brush, work);
    EXPECT_EQ(brush.Style, bsSolid);
    EXPECT_EQ(brush.Bitmap, nullptr);
}

// PaintFramedImage fills with the colour and draws gray on the left and top edges. The lighter
// edge begins at (w,0), so (4,0) and (1,3) are not the fill colour. FillBitmap then covers every
// pixel, including the bottom-right one.
TEST(CanvasFill, FillAndSunkenFrame) {
    TBitmap b(5, 4);
    PaintFramedImage(b, 0x00FF00);
    EXPECT_EQ(b.Canvas().GetPixel(2, 2), 0x00FF00);
    EXPECT_EQ(b.Canvas().GetPixel(0, 3), clGray);
    EXPECT_EQ(b.Canvas().GetPixel(0, 0), clGray);
    EXPECT_EQ(b.Canvas().GetPixel(3, 0), clGray);
    EXPECT_NE(b.Canvas().GetPixel(4, 0), 0x00FF00); // the light edge starts at (w, 0)
    EXPECT_NE(b.Canvas().GetPixel(1, 3), 0x00FF00);
    FillBitmap(b, 0x123456);
    EXPECT_EQ(b.Canvas().GetPixel(4, 3), 0x123456);
}
