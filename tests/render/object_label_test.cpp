/*
 * Checks where DrawObjectLabel puts a label's text on a 400 by 300 bitmap around the anchor (200,
 * 150), compared with the line renderer and by where the ink lies. The fixture sets the view to
 * the bitmap's size and the global font size to 11, restoring the font size afterwards. LabelBox
 * measures the label the same way DrawObjectLabel does, and Draw repaints a fresh white bitmap and
 * returns the ink found. The gaps between anchor and box are derived from that font size.
 */
#include "coords/scale.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/ui_scale.h"
#include "render/label_line.h"
#include "render/module_init.h"
#include "render/object_label.h"
#include "tests/render/label_test_support.h"

namespace {

constexpr int kX = 200, kY = 150; // the anchor
constexpr int kWidth = 400, kHeight = 300;

class ObjectLabel : public LabelRenderTest {
protected:
    void SetUp() override {
        LabelRenderTest::SetUp();
        InitScale();
        MainScale->x.VLow = 0;
        MainScale->x.VHigh = kWidth;
        MainScale->y.VLow = 0;
        MainScale->y.VHigh = kHeight;
        // The global font size is saved here and restored in TearDown, so later tests see it
        // unchanged.
        savedFontSize_ = CurrentFontSize();
        SetCurrentFontSize(11);
    }
    void TearDown() override {
        SetCurrentFontSize(savedFontSize_);
        LabelRenderTest::TearDown();
    }

    // The label's box as DrawObjectLabel computes it: its advance w and 9/10 of its height.
    static void LabelBox(const QString& text, int& w, int& h) {
        TBitmap b(1, 1);
        TFont& f = b.Canvas().Font;
        f.Style = 0;
        f.SetSize(12);
        h = TextHeightAt(text, f) * 9 / 10;
        w = 0;
        // The position w starts at 0 and is passed by reference, so after this non-drawing pass it
        // holds the label's advance.
        DrawLabelLine(b.Canvas(), w, 0, -2, text, false, clBlack, false, false);
    }

    static Ink Draw(TBitmap& b, int pos, int kind, const QString& text, bool bpnt = false) {
        b.SetSize(kWidth, kHeight);
        b.Fill(clWhite);
        DrawObjectLabel(b.Canvas(), pos, kX, kY, kind, -2, text, bpnt);
        return InkOf(b);
    }

private:
    int savedFontSize_ = 0;
};

TEST_F(ObjectLabel, NinePositionsAroundTheAnchor) {
    const QString text = QStringLiteral("Ab");
    int w = 0, h = 0;
    LabelBox(text, w, h);
    // Both gaps come from the font size 11 set in SetUp: 11 / 5 is 2 and 11 / 3 is 3. For position
    // 1, the box's top-left is therefore (200 - w - 2, 150 - h - 2).
    const int d5 = 11 / 5, d3 = 11 / 3;
    struct Case {
        int pos, dx, dy;
    };
    // Positions 10 and 15 expect the box's top-left exactly at the anchor.
    const Case cases[] = {
        {1, -w - d5, -h - d5}, {2, -w - d5, d5},      {3, d5, -h - d5},
        {4, d5, d5},           {5, -w / 2, -h / 2},   {6, -w / 2, -h - d3},
        {7, -w / 2, d3},       {8, -w - d3, -h / 2}, {9, d3, -h / 2},
        {10, 0, 0},            {15, 0, 0},
    };
    TBitmap reference;
    for (const Case& c : cases) {
        TBitmap b;
        const Ink ink = Draw(b, c.pos, 1, text);
        // The same label drawn by the line renderer at the expected top-left.
        reference.SetSize(kWidth, kHeight);
        reference.Fill(clWhite);
        reference.Canvas().Font.Style = 0;
        reference.Canvas().Font.Color = clBlack;
        reference.Canvas().Font.SetSize(12);
        int x = kX + c.dx;
        DrawLabelLine(reference.Canvas(), x, kY + c.dy, -2, text, false, clBlack, true, false);
        // The two bitmaps must match pixel for pixel; any offset or font difference fails here.
        EXPECT_EQ(b.Image(), reference.Image()) << "LabelPos " << c.pos;
        ASSERT_FALSE(ink.Empty());
    }
    // Where the ink lies around the anchor.
    TBitmap b;
    Ink ink = Draw(b, 1, 1, text);
    EXPECT_TRUE(ink.right < kX && ink.bottom < kY);
    ink = Draw(b, 4, 1, text);
    EXPECT_TRUE(ink.left > kX && ink.top > kY);
    ink = Draw(b, 6, 1, text);
    EXPECT_TRUE(ink.left < kX && ink.right > kX && ink.bottom < kY);
    ink = Draw(b, 9, 1, text);
    EXPECT_TRUE(ink.left > kX && ink.top < kY && ink.bottom > kY);

    // No label below position 1 or without text.
    EXPECT_TRUE(Draw(b, 0, 1, text).Empty());
    EXPECT_TRUE(Draw(b, -3, 1, text).Empty());
    EXPECT_TRUE(Draw(b, 4, 1, QString()).Empty());
}

TEST_F(ObjectLabel, LinesArePlacedAgainstTheEdges) {
    const QString text = QStringLiteral("A=2");
    int w = 0, h = 0;
    LabelBox(text, w, h);
    const int d5 = 11 / 5;
    TBitmap b;
    // Horizontal lines: left edge, right edge, centre; y from the anchor.
    Ink ink = Draw(b, 9, 3, text);
    EXPECT_LT(ink.right, kWidth);
    // With kind 3 and position 9 the label hugs the right edge: its ink ends within a third of its
    // width from the view's right side.
    EXPECT_GE(ink.right, kWidth - w / 3);
    ink = Draw(b, 1, 3, text);
    EXPECT_GE(ink.left, d5);
    EXPECT_LT(ink.left, d5 + w / 3);
    EXPECT_LT(ink.bottom, kY);
    ink = Draw(b, 6, 3, text);
    EXPECT_GE(ink.left, (kWidth - w) / 2);
    EXPECT_LT(ink.right, (kWidth - w) / 2 + w);
    // Vertical lines: top edge, bottom edge, middle; x from the anchor.
    ink = Draw(b, 6, 4, text);
    EXPECT_GE(ink.top, d5);
    // The top edge is hugged at a gap of 2, below which lies at most one label height.
    EXPECT_LT(ink.top, d5 + h);
    EXPECT_TRUE(ink.left < kX && ink.right > kX);
    ink = Draw(b, 7, 4, text);
    EXPECT_LT(ink.bottom, kHeight);
    EXPECT_GT(ink.bottom, kHeight - h - d5);
    ink = Draw(b, 9, 4, text);
    EXPECT_GT(ink.left, kX);
    // With kind 4 and position 9 the label is vertically centred: the ink's middle lies within one
    // label height of 150.
    EXPECT_LT(std::abs((ink.top + ink.bottom) / 2 - kHeight / 2), h);
}

TEST_F(ObjectLabel, AfterImageLabelsAreShaded) {
    // This setting makes AfterImageColor change black, which the assert below confirms before
    // counting.
    AfterImageColorNo = 2;
    TBitmap b;
    const Ink ink = Draw(b, 4, 1, QStringLiteral("P"), true);
    const TColor shade = AfterImageColor(clBlack);
    ASSERT_NE(shade, clBlack);
    // The count of shade-coloured pixels equals the count of all ink, so every drawn pixel is
    // shaded.
    EXPECT_EQ(InkOf(b, 0, 1 << 30, shade).count, ink.count);
    // Markup colours are shaded too.
    Draw(b, 4, 1, QStringLiteral("<red>P"), true);
    EXPECT_EQ(InkOf(b, 0, 1 << 30, AfterImageColor(RGB(255, 0, 0))).count, InkOf(b).count);
}

} // namespace
