// The pens that every curve drawer sets on the graph and after-image canvases.
#pragma once

#include "platform/canvas.h"

// Pen in the output colour of Color with the given width and style, in the curve pen mode; a
// solid brush of the same colour for the dots of a curve.
void SetCurvePen(TCanvas& Canvas, TColor Color, int Width, TPenStyle Style);
// Black solid pen of width 1 in copy mode, black solid brush.
void RestoreCurvePen(TCanvas& Canvas);
