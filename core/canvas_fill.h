// Filling canvases, bitmaps and pictures of controls with one colour, and the sunken frame.
#pragma once

#include "platform/bitmap.h"

// Fills (0, 0, Width, Height + 1) with a solid brush of Color.
void FillCanvas(TCanvas& Canvas, TColor Color, int Width, int Height);
// A picture control's picture: filled over its whole size.
void FillImage(TBitmap& Image, TColor Color);
void FillBitmap(TBitmap& Bitmap, TColor Color);
// Fills with Color (pen and brush in Color) and draws the sunken frame.
void PaintFramedImage(TBitmap& Image, TColor Color);
// Grey on the left and top edges, the 3-D light colour on the right and bottom.
void DrawSunkenFrame(TBitmap& Image);
// Stands where an event needs a handler that does nothing.
void NoOperation();
