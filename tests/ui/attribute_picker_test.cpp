// The attribute picker's display half: the Set operations on a caller's button, the neutral
// glyph for values without a button, the two recolouring routines, the pattern masks shared
// with the fill routine, and a picture of every panel.
#include "core/brush_pattern.h"
#include "core/palette.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/picker_glyphs.h"
#include "dialogs/set_color_form.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

class AttributePicker : public ::testing::Test {
protected:
    void SetUp() override {
        SetStandardPalette();
        picker = std::make_unique<TFmSetColor>();
    }
    // A missing name yields a null image, so comparisons involving it fail instead of crashing.
    QImage Glyph(const char* name) const {
        const QToolButton* b = picker->Button(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b ? GlyphOf(*b) : QImage();
    }

    std::unique_ptr<TFmSetColor> picker;
    QToolButton caller;
};

using SetOp = void (TFmSetColor::*)(int, QAbstractButton&) const;

// Odd widths 5 and 7 show the button of the next even width; values outside each array's range
// show the neutral glyph.
TEST_F(AttributePicker, EachValueShowsItsButtonAndEveryOtherTheNeutralGlyph) {
    struct Case {
        const char* op;
        SetOp set;
        int value;
        const char* button; // nullptr: the neutral glyph
    };
    const Case cases[] = {
        {"SetPenWidth", &TFmSetColor::SetPenWidth, 0, "SBAL0"},
        {"SetPenWidth", &TFmSetColor::SetPenWidth, 4, "SBAL4"},
        {"SetPenWidth", &TFmSetColor::SetPenWidth, 5, "sbal5"}, // width 6's button
        {"SetPenWidth", &TFmSetColor::SetPenWidth, 6, "sbal5"},
        {"SetPenWidth", &TFmSetColor::SetPenWidth, 7, "SBAL6"}, // width 8's button
        {"SetPenWidth", &TFmSetColor::SetPenWidth, 8, "SBAL6"},
        {"SetPenWidth", &TFmSetColor::SetPenWidth, 9, nullptr},
        {"SetPenWidth", &TFmSetColor::SetPenWidth, -1, nullptr},
        {"SetFPenColor", &TFmSetColor::SetFPenColor, 7, "sbfp7"},
        {"SetFPenColor", &TFmSetColor::SetFPenColor, 8, nullptr},
        {"SetBGColor", &TFmSetColor::SetBGColor, 3, "sbbc3"},
        {"SetBGColor", &TFmSetColor::SetBGColor, 4, nullptr},
        {"SetAreaPtn", &TFmSetColor::SetAreaPtn, 1, "SBH1"},
        {"SetAreaPtn", &TFmSetColor::SetAreaPtn, 10, "SBH10"},
        {"SetAreaPtn", &TFmSetColor::SetAreaPtn, 0, nullptr},
        {"SetAreaPtn", &TFmSetColor::SetAreaPtn, 11, nullptr},
        {"SetAreaPtn2", &TFmSetColor::SetAreaPtn2, 8, "sbpt8"},
        {"SetAreaPtn2", &TFmSetColor::SetAreaPtn2, 0, nullptr},
        {"SetFtype", &TFmSetColor::SetFtype, 3, "sbFtype3"},
        {"SetFtype", &TFmSetColor::SetFtype, 4, nullptr},
        {"SetMemoPosition", &TFmSetColor::SetMemoPosition, 0, "SBMemo0"},
        {"SetMemoPosition", &TFmSetColor::SetMemoPosition, 4, "SBmemo4"},
        {"SetMemoPosition", &TFmSetColor::SetMemoPosition, 5, nullptr},
        {"SetBorderStyle", &TFmSetColor::SetBorderStyle, 5, "sbbd5"},
        {"SetBorderStyle", &TFmSetColor::SetBorderStyle, 6, nullptr},
        {"SetPOintStyle", &TFmSetColor::SetPOintStyle, 1, "sbPstyle1"},
        {"SetPOintStyle", &TFmSetColor::SetPOintStyle, 2, nullptr},
        {"SetLineStyle", &TFmSetColor::SetLineStyle, 1, "SBLS1"},
        {"SetLineStyle", &TFmSetColor::SetLineStyle, 4, "SBLS4"},
        {"SetLineStyle", &TFmSetColor::SetLineStyle, 0, nullptr},
        {"SetLineStyle", &TFmSetColor::SetLineStyle, 10, nullptr},
    };
    // The neutral glyph is built at the width of the colour buttons' glyphs.
    const QImage neutral = NeutralGlyph(Glyph("sbc1").width());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.value));
        // The icon is cleared before each Set, so a glyph left from the previous case cannot pass
        // the comparison.
        caller.setIcon(QIcon());
        (picker.get()->*c.set)(c.value, caller);
        EXPECT_EQ(GlyphOf(caller), c.button ? Glyph(c.button) : neutral);
    }
}

// Each glyph is compared only with earlier glyphs (j < i), so every pair in an array is checked
// once; for the 10 SBH names that makes 45 comparisons.
TEST_F(AttributePicker, GlyphsOfOneArrayDifferAndNoneLooksNeutral) {
    const std::vector<std::vector<const char*>> arrays{
        {"SBAL0", "SBAL1", "SBAL2", "SBAL3", "SBAL4", "SBAL5", "SBAL6"},
        {"SBH1", "SBH2", "SBH3", "SBH4", "SBH5", "SBH6", "SBH7", "SBH8", "SBH9", "SBH10"},
        {"sbpt1", "sbpt2", "sbpt3", "sbpt4", "sbpt5", "sbpt6", "sbpt7", "sbpt8"},
        {"sbFtype0", "sbFtype1", "sbFtype2", "sbFtype3"},
        {"SBMemo0", "SBMemo1", "SBMemo2", "SBMemo3", "SBMemo4"},
        {"SBBD0", "SBBD1", "SBBD2", "SBBD3", "SBBD4", "SBBD5"},
        {"sbPstyle0", "sbPstyle1"},
        {"SBLS1", "SBLS2", "SBLS3", "SBLS4"},
        {"sbfp0", "sbfp1", "sbfp2", "sbfp3", "sbfp4", "sbfp5", "sbfp6", "sbfp7"},
        {"sbbc0", "sbbc1", "sbbc2", "sbbc3"},
    };
    const QImage neutral = NeutralGlyph(Glyph("sbc1").width());
    for (const auto& names : arrays)
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_NE(Glyph(names[i]), neutral) << names[i];
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_NE(Glyph(names[i]), Glyph(names[j])) << names[i] << " " << names[j];
        }
}

TEST_F(AttributePicker, PenColourButtonsAndSetPenColourShareTheShape) {
    const QImage shape = Glyph("sbc1");
    for (int i = 1; i < 16; ++i) {
        SCOPED_TRACE(i);
        // Buttons 1 to 15 map to the palette entries of the same index.
        EXPECT_EQ(picker->PenColorOf(i), PaletteColors[static_cast<std::size_t>(i)]);
        // Every colour button is sbc1's shape in its own colour.
        const QImage g = Glyph(QStringLiteral("sbc%1").arg(i).toLatin1().constData());
        // The centre pixel shows the button's own colour.
        const QPoint centre(g.width() / 2, g.height() / 2);
        EXPECT_EQ(g.pixel(centre), ColorToRgb32(PaletteColors[static_cast<std::size_t>(i)]));
        caller.setIcon(QIcon());
        picker->SetPenColor(PaletteColors[static_cast<std::size_t>(i)], caller);
        EXPECT_EQ(GlyphOf(caller), g);
    }
    // Index 0 answers white.
    EXPECT_EQ(picker->PenColorOf(0), clWhite);
    EXPECT_EQ(picker->Button(QStringLiteral("sbc0"))->toolTip(), QStringLiteral("透明"));
    // White shows sbc1's shape in white, which is not sbc0's own glyph.
    picker->SetPenColor(clWhite, caller);
    // The expected glyph is sbc1's shape recoloured white through RecolorGlyph.
    TBitmap white;
    white.Assign(shape);
    RecolorGlyph(white, clWhite);
    EXPECT_EQ(GlyphOf(caller), white.Image());
    EXPECT_NE(GlyphOf(caller), Glyph("sbc0"));
    // A colour outside the palette still shows the shape.
    picker->SetPenColor(0x123456, caller);
    // A colour with no palette entry still fills the centre of the shape.
    EXPECT_EQ(GlyphOf(caller).pixel(shape.width() / 2, shape.height() / 2), ColorToRgb32(0x123456));
}

TEST(GlyphBitmaps, RecolorGlyphPaintsAllButWhiteAndTheFirstRowAndColumn) {
    TBitmap b(4, 3);
    QImage& img = b.Image();
    // The image is made ARGB32 so that the test can check RecolorGlyph's output comes back as
    // RGB32.
    img = img.convertToFormat(QImage::Format_ARGB32);
    img.fill(0xFF000000);           // black everywhere
    img.setPixel(2, 1, 0xFFFFFFFF); // one white pixel inside
    img.setPixel(3, 2, ColorToRgb32(0x00FF00));
    RecolorGlyph(b, 0x0000FF);
    const QImage& r = b.Image();
    EXPECT_EQ(r.format(), QImage::Format_RGB32);
    const QRgb red = ColorToRgb32(0x0000FF), black = 0xFF000000, white = 0xFFFFFFFF;
    // Row 0 and column 0 stay black, and the white pixel at (2, 1) stays white. The black and
    // green pixels elsewhere, including the green one at (3, 2), all take the new colour.
    const QRgb expected[3][4] = {
        {black, black, black, black}, {black, red, white, red}, {black, red, red, red}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(r.pixel(x, y), expected[y][x]) << x << "," << y;
}

// The argument order is new colour first, old colour second.
TEST(GlyphBitmaps, ReplaceBitmapColorChangesOnlyTheOldColour) {
    TBitmap b(3, 2);
    QImage& img = b.Image();
    // other differs from old by one in a single channel, so an inexact match would be caught.
    const QRgb old = ColorToRgb32(0x808080), other = ColorToRgb32(0x818080);
    img.setPixel(0, 0, old);
    img.setPixel(1, 0, other);
    img.setPixel(2, 1, old);
    ReplaceBitmapColor(b, 0x00FFFF, 0x808080);
    const QRgb yellow = ColorToRgb32(0x00FFFF);
    EXPECT_EQ(b.Image().pixel(0, 0), yellow);
    EXPECT_EQ(b.Image().pixel(1, 0), other);
    EXPECT_EQ(b.Image().pixel(2, 1), yellow);
    // Pixel (0, 1) was never set and stays white, which shows that a new TBitmap starts white and
    // is not touched by the replacement.
    EXPECT_EQ(b.Image().pixel(0, 1), 0xFFFFFFFFu);
}

// Filling an 8 x 8 picture in black through the fill routine draws each mask exactly.
TEST_F(AttributePicker, PatternMasksAreWhatTheFillRoutineDraws) {
    // Patterns 0 through 8 are each drawn into a white 8 x 8 target with a black brush.
    for (int n = 0; n <= 8; ++n) {
        SCOPED_TRACE(n);
        TBrush brush;
        brush.Color = clBlack;
        TBitmap scratch;
        // SetBrushPattern receives scratch, which stays in scope until the FillRect below has
        // drawn.
        SetBrushPattern(n, brush, scratch);
        TBitmap target(8, 8);
        target.Fill(clWhite);
        target.Canvas().Brush = brush;
        target.Canvas().FillRect(TRect{0, 0, 8, 8});
        // The result is converted to RGB32 to match PatternMask's format before comparing.
        const QImage drawn = target.Image().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(drawn, PatternMask(n));
        // The picture the picker shows for a pattern must be the same mask.
        EXPECT_EQ(picker->PatternPicture(n).Image(), PatternMask(n));
    }
}

TEST_F(AttributePicker, EveryPanelIsPictured) {
    const QDir dir(QCoreApplication::applicationDirPath());
    ASSERT_EQ(picker->Panels().size(), 13u);
    for (QFrame* panel : picker->Panels()) {
        // adjustSize gives each panel its laid-out size, and show makes the grab non-empty; each
        // picture is saved beside the executable under the panel's name.
        panel->adjustSize();
        panel->show();
        const QImage picture = panel->grab().toImage();
        ASSERT_FALSE(picture.isNull()) << panel->objectName().toStdString();
        EXPECT_TRUE(picture.save(
            dir.filePath(QStringLiteral("attribute_picker_%1.png").arg(panel->objectName()))));
    }
}

} // namespace
