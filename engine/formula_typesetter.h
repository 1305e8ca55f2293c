// The formula typesetter: draws a formula's display token string as mathematical notation
// (stacked fractions, raised exponents, radicals, brackets, vector arrows, Σ Π ∫ signs, Greek
// letters and Japanese words), and measures it with the same routine.
#pragma once

#include "platform/canvas_types.h"

#include <QString>
#include <string>

class TBitmap;
class TCanvas;

// Typesets the display token string Tokens with its top-left at (X, Y) at Size points. Draws
// only when Draw is set; Width is the advance, Top and Bottom the highest and lowest points
// relative to Y. Highlight frames function applications and draws the unrecognised rest of a
// formula in red; StackFractions stacks fractions inside fractions too.
void DrawFormulaAt(TCanvas& Canvas, int X, int Y, int Size, TColor Color, bool Highlight,
                   const std::u16string& Tokens, int& Width, int& Top, int& Bottom, bool Draw,
                   bool StackFractions);

// Fills the picture with a framed background and the typeset formula after its caption,
// centred vertically and shrunk to fit the picture's height.
void DrawFormulaImage(TBitmap& Image, int TextSize, const std::u16string& Tokens, bool Highlight,
                      bool StackFractions, const QString& Caption, TColor BackColor);

// Sets the picture's canvas font to Size points; the top that centres one line of that size.
int CenterFormulaTop(TBitmap& Image, int Size);

// The layout routine behind both, on a drawing text with layout markup, at the pixel size S.
// Depth is the lowest point of the full text boxes relative to Y. A group nested deeper than
// MaxFormulaNesting is drawn as its plain text.
void TypesetFormula(TCanvas& Canvas, int X, int Y, int S, TColor Color, bool Highlight,
                    const std::u16string& Text, int& Width, int& Top, int& Bottom, int& Depth,
                    bool Draw, bool StackFractions);

// The smallest pixel size that nested exponents and indices shrink to.
inline constexpr int MinFormulaPixelSize = 5;
