// Fill patterns by number, as the attribute picker offers them.
#pragma once

#include "platform/bitmap.h"

// Sets Brush for fill pattern PtnNo: 1 solid; 2 checkerboard and 3 one pixel in four, drawn in
// the brush colour into Bitmap, which becomes the brush's pattern; 4 diagonal cross hatch, 5
// rising, 6 falling diagonal, 7 vertical, 8 horizontal hatch; 0 and any other number clear. A
// white brush is always solid. The caller keeps Bitmap alive while the brush uses it.
void SetBrushPattern(int PtnNo, TBrush& Brush, TBitmap& Bitmap);
