// The coordinate frame of every redraw: grid lines or mesh crosses, the polar grid, tick marks,
// the axes with their captions, tick values (decimals, multiples of π, fractions, degree signs,
// the imaginary unit), the origin mark and the view range texts of the status bar.
#pragma once

#include "coords/scale.h"
#include "platform/canvas.h"

#include <QString>

// Draws the frame of the scale's view onto the canvas, at the current print magnification.
void SetAxes(ScaleT& scale, TCanvas& Imagecanvas);

// Writes A over B as a stacked fraction with its bar, the top of its middle at row y, from x
// on; with an empty B only A. x is advanced past what was written.
void DrawFraction(TCanvas& canvas, int& x, int y, const QString& A, const QString& B);

// Removes trailing zeros after the decimal point and then a bare trailing point.
void FormatTickNumber(QString& S);
