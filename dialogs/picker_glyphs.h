// The pictures of the attribute picker's buttons, drawn in code, and the two bitmap routines
// that recolour them.
#pragma once

#include "platform/bitmap.h"

#include <QImage>

class QAbstractButton;

// Paints every non-white pixel except those of the first row and column with Color (the picture
// becomes 24-bit).
void RecolorGlyph(TBitmap& Bitmap, TColor Color);
// Every pixel of colour OldColor becomes NewColor.
void ReplaceBitmapColor(TBitmap& Bitmap, TColor NewColor, TColor OldColor);

// The 8 x 8 fill-pattern masks, black where the pattern is set: 0 empty, 1 solid,
// 2 checkerboard, 3 one pixel in four, 4 diagonal cross, 5 rising, 6 falling diagonal lines,
// 7 vertical, 8 horizontal lines. Any other number is empty.
QImage PatternMask(int PtnNo);

// Glyphs of Size x Size pixels on white.
QImage ColorShapeGlyph(int Size);           // the pen-colour shape, black, to be recoloured
QImage NoColorGlyph(int Size);              // white, no colour
QImage SwatchGlyph(int Size, TColor Color); // a framed colour swatch
QImage WidthGlyph(int Size, int Width);     // a line of that width; 0 draws nothing
QImage HatchGlyph(int Size, int HptnNo);    // a relation's region hatch 1..10
QImage FillGlyph(int Size, int PtnNo);      // a figure's fill pattern 1..8
QImage FigureTypeGlyph(int Size, int Ftype);
QImage StickerStyleGlyph(int Size, int Style);
QImage BorderStyleGlyph(int Size, int BdrNo);
QImage PointStyleGlyph(int Size, int Style);
QImage LineStyleGlyph(int Size, int Lstyle);
// What a button shows for a value that has no button.
QImage NeutralGlyph(int Size);

// Gives a button a glyph, and reads a button's glyph back.
void SetGlyph(QAbstractButton& Button, const QImage& Glyph);
QImage GlyphOf(const QAbstractButton& Button);
