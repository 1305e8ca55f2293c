// Texts drawn again are stamped from their first drawing: the picture is the one a fresh canvas
// draws at the same place, whatever the font, the background or the place, and a text cut by
// the edge is drawn afresh.
#include "platform/bitmap.h"

#include <gtest/gtest.h>

namespace {

TFont Font(const char* face, int height, std::uint8_t style = 0, int width = 0) {
    TFont f;
    f.Name = QString::fromUtf8(face);
    f.Height = height;
    f.Style = style;
    f.Width = width;
    return f;
}

void Write(TCanvas& c, const TFont& font, bool opaque, int x, int y, const QString& text) {
    c.Font = font;
    c.Font.Color = clBlue;
    c.Brush.Style = opaque ? bsSolid : bsClear;
    c.Brush.Color = 0xC0FFC0;
    c.TextOut(x, y, text);
}

} // namespace

TEST(TextStamps, StampedTextEqualsTextDrawnAfresh) {
    const TFont fonts[] = {Font("Times New Roman", -16), Font("Arial", -12, fsBold),
                           Font("Arial", -20, fsItalic), Font("Symbol", -14),
                           Font("Courier New", -13, 0, 9)};
    const QString texts[] = {QStringLiteral("x"), QStringLiteral("-12.5"),
                             QStringLiteral("Ag y=x²"), QStringLiteral("日本語 P(2,3)")};
    // The first place takes the stamp; the others use it, the last two cut by the edges.
    const TPoint places[] = {{5, 5}, {37, 21}, {61, 3}, {-4, 30}, {100, 50}};
    TBitmap reused(120, 64);
    for (const TFont& font : fonts)
        for (const QString& text : texts)
            for (bool opaque : {false, true})
                for (const TPoint& at : places) {
                    SCOPED_TRACE(font.Name.toStdString() + " " + text.toStdString() + " at " +
                                 std::to_string(at.x()) + "," + std::to_string(at.y()) +
                                 (opaque ? " opaque" : ""));
                    TBitmap fresh(120, 64);
                    fresh.Fill(clWhite);
                    Write(fresh.Canvas(), font, opaque, at.x(), at.y(), text);
                    reused.Fill(clWhite);
                    Write(reused.Canvas(), font, opaque, at.x(), at.y(), text);
                    EXPECT_FALSE(fresh.InkBounds(clWhite).IsEmpty());
                    EXPECT_EQ(reused.Image(), fresh.Image());
                }
}
