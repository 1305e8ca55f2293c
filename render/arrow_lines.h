// Straight lines in output pixels through the styled pen, with or without a filled arrow head.
#pragma once

#include "platform/canvas.h"

// Each barb of an arrow head leaves the shaft at arctan(1 / ArrowBarbSlope).
constexpr double ArrowBarbSlope = 2.75;

// The line with a head at (x2, y2) sized by the label font, the print magnification and the pen.
void DrawArrowLine(TCanvas& canvas, int x1, int y1, int x2, int y2);
// The same with a given head size, at most three quarters of the line. The head is a dart
// filled with the pen's colour and outlined 1 pixel wide; the shaft ends at its notch so that a
// wide or dashed pen stays inside the head. Afterwards the brush is clear.
void DrawArrowLineSized(TCanvas& canvas, int x1, int y1, int x2, int y2, int size);
// A two-point line with the canvas pen's style, width and caps.
void DrawSegmentLine(TCanvas& canvas, int x1, int y1, int x2, int y2);
