// Fonts: the faces that stand in for the ones the documents name, and the Symbol encoding.
#pragma once

#include "platform/canvas_types.h"

#include <QFont>
#include <QRect>
#include <QString>

// The installed face that draws a requested one ("Times New Roman" -> "Liberation Serif", ...).
QString SubstituteFace(const QString& face);
// The Latin-letter name that a face with a Japanese name also answers to ("ＭＳ Ｐゴシック" ->
// "MS PGothic"), for files that store face names in 8 bits; other names unchanged.
QString LatinFaceName(const QString& face);
// True for the Symbol face, whose character codes are mapped to Unicode before drawing.
bool IsSymbolFace(const QString& face);
// The Unicode character of a Symbol-encoding code (0x20..0xFE, or the same codes at
// 0xF020..0xF0FE); the code itself when it has no counterpart.
char16_t SymbolToUnicode(char16_t code);
// The text as it is drawn in the font: Symbol text mapped to Unicode, other text unchanged.
QString DisplayText(const TFont& font, const QString& text);
// The font a metafile names for text drawn in `font`. Other programs draw the Symbol face with
// their own glyphs and spacing (a minus sign set apart from its digits), so Symbol text is
// written as the characters it shows (DisplayText) in the serif face that draws it here, under
// the name other programs know; other fonts as they are.
TFont MetafileTextFont(const TFont& font);
// A Qt font with the face, size, character width and style of the canvas font, unantialiased.
QFont MakeQFont(const TFont& font);
// The width of the text as drawn in the font, and the font's line height, in pixels. Labels and
// tick numbers are measured again on every redraw and shaping is the slow part, so widths are
// kept by font and text.
int TextAdvance(const TFont& font, const QString& text);
int FontLineHeight(const TFont& font);
// Where text drawn in the font with its top-left cell corner at (0, 0) lies: the cell's width
// (the advance) and height, the baseline, and the rectangle its glyphs ink. Kept like widths.
struct TextMetrics {
    int advance = 0;
    int height = 0;
    int ascent = 0;
    QRect ink;
};
TextMetrics MeasureText(const TFont& font, const QString& text);
