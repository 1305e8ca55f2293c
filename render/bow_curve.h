// The bowed curve between two points: a cubic Bézier curve bulging to one side of the chord.
#pragma once

#include "platform/canvas.h"

// The inner control points C1, C2 of the curve from (x1, y1) to (x2, y2) and the anchor of its
// label, outside the bulge at the curve's middle. False, and nothing written, when the points
// coincide.
bool BowCurvePoints(int x1, int y1, int x2, int y2, int& c1x, int& c1y, int& c2x, int& c2y, int& lx,
                    int& ly);
// Draws the curve with the canvas's styled pen (round caps) and gives its label anchor; draws
// nothing and leaves lx, ly alone when the points coincide.
void DrawBowCurve(TCanvas& canvas, int x1, int y1, int x2, int y2, int& lx, int& ly);
