#include "core/brush_pattern.h"

#include "core/dialog_services.h"

namespace {

// The attribute picker's 8x8 pattern pictures 2 and 3: black where the pattern is set. Until
// the picker exists the same masks are computed here.
bool PatternPixel(int PtnNo, int x, int y) {
    if (const TBitmap* picture = Dialogs().PatternPicture(PtnNo))
        return (picture->Image().pixel(x, y) & 0xFFFFFFu) == 0;
    if (PtnNo == 2) return (x + y) % 2 == 0;
    return x % 2 == 0 && y % 2 == 0;
}

} // namespace

void SetBrushPattern(int PtnNo, TBrush& Brush, TBitmap& Bitmap) {
    if (Brush.Color == clWhite) PtnNo = 1;
    Brush.Bitmap = nullptr;
    switch (PtnNo) {
    case 1: Brush.Style = bsSolid; return;
    case 2:
    case 3:
        Bitmap.SetSize(8, 8);
        Bitmap.Fill(clWhite);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (PatternPixel(PtnNo, x, y)) Bitmap.Canvas().SetPixel(x, y, Brush.Color);
        Brush.Style = bsSolid;
        Brush.Bitmap = &Bitmap;
        return;
    case 4: Brush.Style = bsDiagCross; return;
    case 5: Brush.Style = bsBDiagonal; return;
    case 6: Brush.Style = bsFDiagonal; return;
    case 7: Brush.Style = bsVertical; return;
    case 8: Brush.Style = bsHorizontal; return;
    default: Brush.Style = bsClear; return;
    }
}
