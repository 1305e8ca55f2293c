// Renders typical formulas into formula_gallery.png beside the test program, for a reader to
// check the layout by eye.
#include "core/start_globals.h"
#include "engine/formula_typesetter.h"
#include "engine/lexer.h"
#include "platform/bitmap.h"
#include "tests/engine/engine_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(FormulaGallery, TypicalFormulasAreWrittenAsPicture) {
    UseDefaultLocaleTokenTables();
    PrintMagnification = 1;
    const char16_t* const formulas[] = {
        u"y=2x^2-3x+1",
        u"1/2x+3",
        u"(x+1)/(x-1)",
        u"Sqrt(x^2+1)",
        u"Cbrt(x)+Sqrt(2)",
        u"sin x cos x",
        u"sin^2 x+cos^2 x=1",
        u"2^3^2",
        u"e^(-x^2/2)",
        u"e^((x/2)^2)",
        u"1/2/3",
        u"log(2,8)+ln x",
        u"[x-1]+[PQ]",
        u"PQ+QR",
        u"Sum(k,1,10,k^2)",
        u"Intgr(x,0,Pi,sin x)",
        u"Pi r^2+@",
        u"x<=3 and y>=1",
        u"x<>0",
        u"f(x)+f'(x)+g(2x)",
        u"Gcentr(A,B,C)",
        u"1/(1+1/(1+1/x))",
        u"Gamma(x+1)=x!",
        u"conj(z)+3.14",
        u"x+1#?",
    };
    // Each formula gets an 84-pixel row of a 720-pixel picture, so the picture is 84 times the
    // number of formulas tall.
    constexpr int rowHeight = 84, width = 720;
    const int count = int(std::size(formulas));
    TBitmap picture(width, rowHeight * count);
    picture.Fill(clWhite);
    TCanvas& canvas = picture.Canvas();
    for (int i = 0; i < count; ++i) {
        std::u16string text = formulas[i], tokens;
        NormalizeFormulaText(text, tokens);
        const int y = i * rowHeight;
        canvas.Pen.Color = 0xE0E0E0;
        canvas.MoveTo(0, y + rowHeight - 1);
        canvas.LineTo(width, y + rowHeight - 1);
        canvas.Font = TFont{};
        canvas.Font.Name = QStringLiteral("Times New Roman");
        canvas.Font.Height = -12;
        canvas.Font.Color = clGray;
        canvas.Brush.Style = bsClear;
        // The normalised text is written small and grey at the left of the row; the formula itself
        // is drawn from x = 260.
        canvas.TextOut(4, y + rowHeight / 2 - 8, QString::fromStdU16String(text));
        int w = 0, top = 0, bottom = 0;
        // With its drawing flag false this call only measures, giving the width and the top and
        // bottom offsets around position 0.
        DrawFormulaAt(canvas, 260, 0, 18, clBlack, false, tokens, w, top, bottom, false, true);
        // Centres the formula's box in its row; subtracting top puts the box's upper edge where
        // centring wants it. E.g. top 5 and bottom 29 in the first row give (84 - 24) / 2 - 5 =
        // 25.
        const int formulaTop = y + (rowHeight - (bottom - top)) / 2 - top;
        // Only the last formula, the one with an unrecognised rest, is drawn highlighted.
        DrawFormulaAt(canvas, 260, formulaTop, 18, clBlack, i == count - 1, tokens, w, top, bottom,
                      true, true);
        EXPECT_GT(w, 0) << i;
    }
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("formula_gallery.png"));
    // The picture is for a reader's eye; the test fails only if the file cannot be written.
    ASSERT_TRUE(picture.Image().save(path));
}

} // namespace
