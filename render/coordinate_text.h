// Number texts in which positions are written into formulas (drags, clicks, points kept on
// relations) and shown as axis values, and their compile without the lexer.
#pragma once

#include "coords/scale_sub.h"
#include "core/formula_records.h"
#include "core/numeric.h"

#include <QString>

// Set by the graph window while a dragged position lies on a curve, a figure or a relation:
// such a position is written with two more decimals.
extern bool DragSnapped;

// X with as many decimals as one pixel of the axis resolves (two more while DragSnapped, at
// most 9), 9 decimals at magnitudes of 1E-7 and below, 0 below 1E-17 or when not finite. Never
// an exponent: the text is read back as a formula, where "E" is a point. Fewer decimals where
// the number would pass 20 characters, and a power of ten (1.5*10^(25)) from 1E20 on. A
// leading blank when it does not start with "-"; Digits > 0 pads with blanks or cuts to that
// many characters.
QString FormatNumberText(const ScaleSubT& Axis, int Digits, Extended X);
// FormatNumberText of the world value of a pixel of the axis.
QString PixelNumberText(int Pixel, const ScaleSubT& Axis, int Digits);
// Compiles the number text in F.TextType: the list separator, brackets, the decimal separator,
// "-" and the digits become tokens, everything else is dropped; Count 2 makes a point of two
// numbers, 1 a single number. Always true, except that a text with a power of ten goes through
// the compiler and gives its result.
bool FormatPointText(TTarvikfunction& F, int Count);
