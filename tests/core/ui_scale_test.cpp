#include "core/document_options.h"
#include "core/line_widths.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "platform/bitmap.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Puts the factors back to 1 after each test.
class UiScaleTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetDisplayScale(1, 1);
        PrintMagnification = 1;
        PresentationMode = false;
        ResetTextSizes();
    }
};

TEST_F(UiScaleTest, FactorsFromDensityAndOverride) {
    struct Case {
        Extended ppi;
        int digit;
        bool vista;
        Extended scale, scale8;
    };
    // Exact multiples of a step land one step lower when the doubled count is even.
    const Case cases[] = {
        {96, -1, true, 1, 1},
        {72, -1, true, 1, 1},             // never below 1
        {120, -1, true, 1.1875L, 1.125L}, // f = 1.25
        {144, -1, true, 1.4375L, 1.375L}, // f = 1.5
        {192, -1, true, 1.9375L, 1.875L}, // f = 2
        {108, -1, true, 1.0625L, 1.125L}, // f = 1.125: 18.5 -> 18, 9.5 -> 10
        {150, -1, true, 1.5625L, 1.5L},   // f = 1.5625: 25.5 -> 26, 13 -> 13
        {144, -1, false, 1, 1},           // older systems ignore the density
        {96, 4, true, 1.4375L, 1.375L},   // digit 4 gives f = 1.5 on any monitor
        {192, 0, true, 1, 1},             // digit 0 forces f = 1
        {96, 9, true, 2.0625L, 2.125L},   // f = 2.125
    };
    for (const Case& c : cases) {
        const TDisplayScale s = ComputeDisplayScale(c.ppi, c.digit, c.vista);
        EXPECT_EQ(s.scale, c.scale) << "ppi " << double(c.ppi) << " digit " << c.digit;
        EXPECT_EQ(s.scale8, c.scale8) << "ppi " << double(c.ppi) << " digit " << c.digit;
    }
}

TEST_F(UiScaleTest, OverrideDigitFromEnvironment) {
    qputenv("TARVIK_UISCALE", "24");
    EXPECT_EQ(DisplayScaleOverrideDigit(), 4);
    qputenv("TARVIK_UISCALE", "x");
    EXPECT_EQ(DisplayScaleOverrideDigit(), -1);
    qunsetenv("TARVIK_UISCALE");
    EXPECT_EQ(DisplayScaleOverrideDigit(), -1);
}

TEST_F(UiScaleTest, ScaledSizesAndPickDistances) {
    EXPECT_EQ(Scaled(16), 16);
    EXPECT_EQ(SnapDistance, 16);
    EXPECT_EQ(PickRadius, 256);
    EXPECT_EQ(PickDistance, 8);
    EXPECT_EQ(PickDistanceSquared, 64);

    SetDisplayScale(1.4375L, 1.375L);
    EXPECT_EQ(Scaled(16), 23);
    EXPECT_EQ(SnapDistance, 23);
    EXPECT_EQ(PickRadius, 529);
    EXPECT_EQ(PickDistance, 12); // 11.5 rounds to even
    EXPECT_EQ(PickDistanceSquared, 144);
    EXPECT_EQ(Unscaled(23), 16);
    EXPECT_EQ(ScaledImageSize(16), 22);
    EXPECT_EQ(ImageListHeight(), 26); // 25.875
}

TEST_F(UiScaleTest, PenWidthsThroughTheTable) {
    struct Case {
        Extended ui;
        float scale;
        Extended width;
        int expected;
    };
    const Case cases[] = {
        {1, 1, 3, 3},
        {1, 1, 0, 1},
        {1, 1, 1, 1},
        {1.375L, 1, 3, 4},
        {1.375L, 1, 8, 11},
        {1.875L, 1, 1, 2},
        {1.5L, 1, 9, 14},    // past the table: 13.5 rounds to
                             // even
        {2, 1, 3, 6},        // factor 2 and more multiplies
        {1, 2, 3, 6},        // the scale argument counts as factor too
        {1.25L, 1, 2.5L, 2}, // 2.5 rounds to 2, width column 1
    };
    for (const Case& c : cases) {
        SetDisplayScale(c.ui, 1);
        EXPECT_EQ(ScaledPenWidth(c.scale, c.width), c.expected)
            << "ui " << double(c.ui) << " width " << double(c.width);
    }
}

TEST_F(UiScaleTest, ResampleAtOneKeepsPicture) {
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(0, 0, 255));
    src.setPixel(0, 1, qRgb(0, 255, 0)); // bottom-left: the transparent colour
    src.setPixel(1, 1, qRgb(0, 0, 0));
    const QImage d = ResampleBitmap(src);
    ASSERT_EQ(d.size(), QSize(2, 2));
    EXPECT_EQ(d.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(d.pixel(1, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(d.pixel(0, 1) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(d.pixel(1, 1) & 0xFFFFFF, 0x000000u);
}

TEST_F(UiScaleTest, ResampleAtOneAndAQuarterAveragesBlocks) {
    SetDisplayScale(1.1875L, 1.25L); // k = 10
    // A 4 x 4 picture: black left half, white right half, bottom-left pixel red (transparent).
    QImage src(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.setPixel(x, y, x < 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    src.setPixel(0, 3, qRgb(255, 0, 0));
    const QImage d = ResampleBitmap(src);
    ASSERT_EQ(d.size(), QSize(5, 5));
    // Column 0 covers source column 0 only; column 2 covers work columns 16..23, where
    // source column 1 (black, 10..19) meets column 2 (white, 20..29): 4 of 8 are black.
    EXPECT_EQ(d.pixel(0, 0) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(qRed(d.pixel(2, 0)), 128); // 127.5 rounds to even
    EXPECT_EQ(d.pixel(4, 0) & 0xFFFFFF, 0xFFFFFFu);
    // Row 3 covers work rows 24..31: source rows 2 (24..29) and 3 (30..31). In column 0 the
    // transparent red became white: 6 black and 2 white rows.
    EXPECT_EQ(qRed(d.pixel(0, 3)), 64);             // 63.75
    EXPECT_EQ(d.pixel(0, 4) & 0xFFFFFF, 0xFFFFFFu); // the bottom-left marks white transparent
}

TEST_F(UiScaleTest, FormControlsScaledOnceAtOneAndAHalf) {
    SetDisplayScale(1.5L, 1.5L);
    QWidget form;
    form.resize(200, 100);
    QFont formFont;
    formFont.setPixelSize(10);
    form.setFont(formFont);
    auto* label = new QLabel(QStringLiteral("a"), &form);
    label->setGeometry(10, 20, 30, 40);
    QFont own;
    own.setPixelSize(15);
    label->setFont(own);
    auto* inherits = new QLabel(QStringLiteral("b"), &form);
    inherits->setGeometry(3, 5, 7, 9);
    auto* button = new QPushButton(QStringLiteral("c"), &form);
    button->setGeometry(0, 0, 97, 25);
    QFont points;
    points.setPointSize(9);
    button->setFont(points);

    ScaleFormControls(&form);
    ScaleFormControls(&form); // a second call changes nothing

    EXPECT_EQ(form.size(), QSize(300, 150));
    EXPECT_EQ(form.font().pixelSize(), 15);
    EXPECT_EQ(label->geometry(), QRect(15, 30, 45, 60));
    EXPECT_EQ(label->font().pixelSize(), 22);             // 22.5 rounds to even
    EXPECT_EQ(inherits->geometry(), QRect(4, 8, 10, 14)); // 4.5, 7.5, 10.5, 13.5
    EXPECT_EQ(inherits->font().pixelSize(), 15);          // inherited from the scaled form: once
    EXPECT_EQ(button->geometry(), QRect(0, 0, 146, 38));  // 145.5, 37.5
    EXPECT_EQ(button->font().pixelSize(), 19);            // Scaled(9) = 14 points at 96 per inch
}

TEST_F(UiScaleTest, PresentationModeDoublesTextSizes) {
    ResetTextSizes();
    EXPECT_EQ(FormulaTextSize(), 12);
    EXPECT_EQ(FormulaTextHeight(), 13);
    EXPECT_EQ(ScriptRowTextSize, 12);
    EXPECT_EQ(PointDialogTextSize, 10);
    PresentationMode = true;
    FormulaSizeBase = 14;
    ApplyPresentationSizes();
    EXPECT_EQ(FormulaTextSize(), 28);
    EXPECT_EQ(FormulaTextHeight(), 31);
    EXPECT_EQ(ScriptRowTextSize, 24);
    EXPECT_EQ(PointDialogTextSize, 20);
}

TEST_F(UiScaleTest, TextWidthFollowsPrintMagnification) {
    TFont font;
    font.SetSize(30);
    TFont third;
    third.SetSize(10);
    TBitmap probe(1, 1);
    const QString text = QStringLiteral("x = 12");
    probe.Canvas().Font = third;
    const int thirdWidth = probe.Canvas().TextWidth(text);
    probe.Canvas().Font = font;
    const int fullWidth = probe.Canvas().TextWidth(text);
    PrintMagnification = 3;
    EXPECT_EQ(TextWidthAt(text, font), thirdWidth * 3);
    EXPECT_EQ(TextHeightAt(text, font), probe.Canvas().TextHeight(text));
    PrintMagnification = 1;
    EXPECT_EQ(TextWidthAt(text, font), fullWidth);
    // A pixel height that is no whole number of points is measured at that height.
    TFont odd;
    odd.Height = -18;
    probe.Canvas().Font = odd;
    EXPECT_EQ(TextWidthAt(text, odd), probe.Canvas().TextWidth(text));
}

TEST_F(UiScaleTest, ResampleIntoBitmap) {
    SetDisplayScale(1.4375L, 1.375L); // k = 11
    TBitmap src(16, 8);
    src.Fill(clBlack);
    TBitmap dest;
    ResampleBitmap(dest, src);
    EXPECT_EQ(dest.Width(), 22);
    EXPECT_EQ(dest.Height(), 11);
}

TEST_F(UiScaleTest, PlaceFormAtKeepsOnScreenOrigin) {
    QWidget ref, form;
    ref.move(100, 50);
    PlaceFormAt(&form, &ref, QPoint(-300, 20));
    EXPECT_EQ(form.pos(), QPoint(0, 70));
    PlaceFormAt(&form, nullptr, QPoint(5, 6));
    EXPECT_EQ(form.pos(), QPoint(5, 6));
}

TEST_F(UiScaleTest, ObjectLineWidthsAndMarkSizes) {
    SetDisplayScale(1.375L, 1.375L);
    TPointValue v;
    v.Lwidth = 255; // a marker, not a width
    v.PWidth = 3;
    EXPECT_EQ(LwidthPxOfPointValue(v), 255);
    EXPECT_EQ(PWidthPxOfPointValue(v), 4);
    EXPECT_EQ(PWidthPxOfPointValueF(v), 4.0f);
    Tsegment s;
    s.Lwidth = 8;
    EXPECT_EQ(LwidthPxOfSegment(s), 11);
    const std::int32_t saved = MarkSize;
    MarkSize = 32;
    EXPECT_EQ(ScaledMarkSizeLarge(), 66); // 48 * 1.375
    EXPECT_EQ(ScaledMarkSizeSmall(), 35); // 25.6 * 1.375 = 35.2
    MarkSize = saved;
}

} // namespace
