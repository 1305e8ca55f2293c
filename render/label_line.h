// The rich-text line renderer: one label line (axis letter, caption of a point or figure,
// sticker line) turned into its render string and drawn character by character, with fonts,
// sizes, styles, colours, typeset brace groups, stacked fractions, arrows and overlines.
#pragma once

#include "platform/canvas_types.h"

#include <QString>

class TCanvas;

// Draws str with the top of its first character cell at (posx, posy); the base line lies one
// character height of the canvas font below posy. posx is advanced by the width of the line.
// Identity is the compile kind of value markers. IamMemo keeps the font state the line leaves
// (a sticker's next line continues in it); otherwise the canvas font is restored. DefaultColor
// is the colour the reset codes return to; bpntmode shows every colour in its after-image
// shade. With showOk off the line is only measured.
void DrawLabelLine(TCanvas& Imagecanvas, int& posx, int posy, int Identity, const QString& str,
                   bool IamMemo, TColor DefaultColor, bool showOk, bool bpntmode);

// Lays out one line from (posx, baseLine) and draws it when showOk is set. On return posx is
// the x after the line, lineTop and lineBottom the line's extents relative to baseLine (lineTop
// negative above it; 0 and -100 for an empty line).
void DrawLabelLinesub(TCanvas& Imagecanvas, int& posx, int& lineTop, int& lineBottom,
                      int baseLine, int Identity, const QString& str, bool IamMemo,
                      TColor DefaultColor, bool showOk, bool bpntmode);

// Fractions nested deeper than this draw their content as plain text.
inline constexpr int MaxLabelFractionDepth = 16;
