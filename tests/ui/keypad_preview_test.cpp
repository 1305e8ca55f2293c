/*
 * Tests the keypad's formula preview in two parts. DrawKeypadPreview draws a token string into a
 * bitmap and returns the text size it used and where the drawing ends on the right.
 * PreviewLeftAfterDraw and DragPreviewLeft compute the horizontal placement of a drawing wider or
 * narrower than its panel. SetUp fixes the separators, token tables and standard palette, because
 * InkRows treats every pixel that is not pure white as ink.
 */
#include "dialogs/keypad_preview.h"

#include "core/palette.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "engine/lexer.h"
#include "engine/token_table.h"
#include "platform/bitmap.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class KeypadPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        DecimalSep = QChar('.');
        ListSep = QChar(',');
        InitTokenTables();
        SetStandardPalette();
    }
};

std::u16string Tokens(const char16_t* Text) {
    std::u16string text = Text, tokens;
    // Produces the same token string that the keypad lexer gives the preview.
    NormalizeFormulaText(text, tokens);
    return tokens;
}

// The first and last rows with a pixel that is not white.
std::pair<int, int> InkRows(const TBitmap& Image) {
    // Rows are scanned from top to bottom. first is set once, last moves down with every inked
    // row, and the break stops at the first inked pixel of a row. A blank image gives {-1, -1}.
    int first = -1, last = -1;
    for (int y = 0; y < Image.Height(); ++y)
        for (int x = 0; x < Image.Width(); ++x)
            if (Image.Image().pixel(x, y) != qRgb(255, 255, 255)) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

TEST_F(KeypadPreviewTest, TallFormulasShrinkToFitAndShortOnesKeepTheirSize) {
    // Room for three lines of formula text plus a scaled margin, so the short formula fits at full
    // size and the nested one does not.
    const int height = Scaled(40) + 3 * Scaled(FormulaTextSize());
    struct Case {
        const char16_t* text;
        bool shrinks;
        const char* png;
    };
    const Case cases[] = {
        {u"x^2+1", false, "keypad_preview_short.png"},
        {u"Sqrt(Sum(k,1,n,k^(2^(x^(y^2)))))/(1+1/(1+1/(1+1/x)))", true, "keypad_preview_tall.png"},
    };
    for (const Case& c : cases) {
        TBitmap image;
        image.SetSize(1400, height);
        const PreviewDrawing d = DrawKeypadPreview(image, Tokens(c.text));
        // Saved to the current directory for inspection by eye; nothing reads it back.
        image.Image().save(QDir::current().filePath(QString::fromLatin1(c.png)));
        const auto [first, last] = InkRows(image);
        // A shrunk formula fills the height to within 2 pixels at top and bottom. One drawn at
        // full size leaves a blank row at both edges.
        if (c.shrinks) {
            // Scaled to the picture's height, rounding aside.
            EXPECT_LT(d.size, FormulaTextHeight()) << c.png;
            EXPECT_LE(first, 2) << c.png;
            EXPECT_GE(last, height - 3) << c.png;
        } else {
            EXPECT_EQ(d.size, FormulaTextHeight()) << c.png;
            EXPECT_GT(first, 0) << c.png;
            EXPECT_LT(last, height - 1) << c.png;
        }
        EXPECT_GT(d.rightEnd, 3) << c.png;
    }
}

TEST_F(KeypadPreviewTest, PlacementAfterADrawAndWhileDragged) {
    // A drawing that fits stands at 1; a long one keeps its place unless its end would lie left
    // of x = 200.
    EXPECT_EQ(PreviewLeftAfterDraw(600, -300, 400), 1);
    // With 600 as the first argument: 400 wide fits and goes to 1. 900 wide at -300 ends at 600
    // and stays. At -800 it would end at 100, so it moves to 200 - 900 = -700. At -700 it ends
    // exactly at 200 and stays.
    EXPECT_EQ(PreviewLeftAfterDraw(600, -300, 900), -300);
    EXPECT_EQ(PreviewLeftAfterDraw(600, -800, 900), 200 - 900);
    EXPECT_EQ(PreviewLeftAfterDraw(600, -700, 900), -700);

    // Dragging right stops at 1, dragging left stops with the right edge at the panel's edge.
    struct Case {
        int panelX, dx, expected;
    };
    const Case cases[] = {
        {1, 50, 1}, {-100, 150, 1}, {-100, 40, -60}, {1, -900, 600 - 1400}, {-700, -50, -750}};
    for (const Case& c : cases)
        EXPECT_EQ(DragPreviewLeft(c.panelX, c.dx, 600, 1400), c.expected)
            << c.panelX << " " << c.dx;
}

} // namespace
