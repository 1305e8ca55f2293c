/*
 * Sets the pen and brush a curve is drawn with, and resets them afterwards to a black copy pen of
 * width 1.
 */
#include "render/curve_pens.h"

#include "core/color_output.h"
#include "core/palette.h"

void SetCurvePen(TCanvas& Canvas, TColor Color, int Width, TPenStyle Style) {
    Canvas.Pen.Color = OutputColor(Color);
    Canvas.Pen.Width = Width;
    Canvas.Pen.Mode = static_cast<TPenMode>(CurvePenMode);
    Canvas.Pen.Style = Style;
    Canvas.Brush.Color = OutputColor(Canvas.Pen.Color);
    Canvas.Brush.Style = bsSolid;
}

void RestoreCurvePen(TCanvas& Canvas) {
    Canvas.Pen.Color = clBlack;
    Canvas.Pen.Width = 1;
    Canvas.Pen.Mode = pmCopy;
    Canvas.Pen.Style = psSolid;
    // The brush follows the pen, so both end up black.
    Canvas.Brush.Color = Canvas.Pen.Color;
    Canvas.Brush.Style = bsSolid;
}
