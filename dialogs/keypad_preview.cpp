/*
 * Typesets a token string into the preview bitmap and works out where the bitmap sits in its
 * panel. DrawKeypadPreview draws once, checks the drawing's vertical extent against the bitmap
 * and, on overflow, clears and draws again either shrunk or shifted; the right end it returns then
 * feeds PreviewLeftAfterDraw.
 */
#include "dialogs/keypad_preview.h"

#include "core/numeric.h"
#include "core/palette.h"
#include "core/registry_settings.h"
#include "core/ui_scale.h"
#include "engine/formula_typesetter.h"
#include "platform/bitmap.h"

#include <algorithm>

namespace {

void FillWhite(TBitmap& Image) {
    TCanvas& c = Image.Canvas();
    c.Brush.Color = clWhite;
    c.Brush.Style = bsSolid;
    c.Brush.Bitmap = nullptr;
    c.FillRect(Rect(0, 0, Image.Width(), Image.Height()));
}

int Rnd(Extended x) {
    return static_cast<int>(Round(x));
}

} // namespace

PreviewDrawing DrawKeypadPreview(TBitmap& Image, const std::u16string& Tokens) {
    FillWhite(Image);
    const int height = Image.Height();
    int y = CenterFormulaTop(Image, FormulaTextSize());
    int size = FormulaTextHeight();
    int right = 0, top = 0, bottom = 0;
    auto draw = [&] {
        DrawFormulaAt(Image.Canvas(), 3, y, Rnd(size * 1.5L), PaletteColors[4], FunctionArea,
                      Tokens, right, top, bottom, true, false);
    };
    draw();
    if (y + top <= 0 || y + bottom >= height) {
        // Example: height 100, top -60 and bottom 60 give ratio 98/120 ≈ 0.82, and y = 1 -
        // Rnd(-49) = 50 puts the shrunk top at row 1. The max(1, …) keeps a flat drawing from
        // dividing by zero.
        const Extended ratio = Extended(height - 2) / std::max(1, bottom - top);
        FillWhite(Image);
        if (ratio < 1) {
            size = Rnd(size * ratio);
            y = 1 - Rnd(top * ratio);
        } else if (y + bottom >= height) {
            y -= y + bottom - height;
        } else {
            y -= y + top;
        }
        draw();
    }
    return {3 + right, size};
}

// Example: a right end of 300 in a 250-wide panel, with the picture at left -150, ends at 150, so
// the left becomes 200 - 300 = -100.
int PreviewLeftAfterDraw(int ClientWidth, int ImageLeft, int RightEnd) {
    if (ClientWidth > RightEnd + 20) return 1;
    if (ImageLeft + RightEnd < 200) return 200 - RightEnd;
    return ImageLeft;
}

int DragPreviewLeft(int PanelX, int Dx, int ClientWidth, int ImageWidth) {
    const int left = std::min(PanelX + Dx, 1);
    if (left < 1 && left + ImageWidth < ClientWidth) return ClientWidth - ImageWidth;
    return left;
}
