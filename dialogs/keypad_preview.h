// The keypad's typeset preview: drawing a formula into the preview picture, shrunk to fit its
// height, and where the picture stands in its panel after a draw and while it is dragged.
#pragma once

#include <string>

class TBitmap;

struct PreviewDrawing {
    int rightEnd = 0; // right end of the drawing in the picture
    int size = 0;     // the text size drawn at (before the 1.5 of the drawing)
};

// Fills the picture white and typesets Tokens at x = 3, centred vertically; a formula that does
// not fit the height is shrunk to fit (never enlarged) or moved inside.
PreviewDrawing DrawKeypadPreview(TBitmap& Image, const std::u16string& Tokens);
// The picture's left after a draw: 1 while the drawing fits the panel; else kept, but the end of
// the drawing never further left than x = 200.
int PreviewLeftAfterDraw(int ClientWidth, int ImageLeft, int RightEnd);
// The picture's left while dragged Dx pixels from PanelX: never above 1, and when below 1 never
// so far that its right edge comes inside the panel.
int DragPreviewLeft(int PanelX, int Dx, int ClientWidth, int ImageWidth);
