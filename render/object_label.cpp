/*
 * Draws a text label beside a pixel anchor. The font is reset to plain black, or the after-image
 * colour in bpntmode, one size above the current font size. DrawLabelLine first supplies the
 * label's width and then draws it; LabelOffset turns the position code into the offset of the
 * label's top-left corner. For horizontal and vertical line kinds, the label is then moved along
 * the edges of MainScale's view.
 */
#include "render/object_label.h"

#include "coords/scale.h"
#include "coords/view_coord.h"
#include "core/color_output.h"
#include "core/ui_scale.h"
#include "platform/canvas.h"
#include "render/label_line.h"

namespace {

constexpr int kHorizontalLines = 3;
constexpr int kVerticalLines = 4;

struct Offset {
    int dx, dy;
};

// Corner positions keep a gap of d5 from the anchor and side positions a gap of d3. For example,
// with a font size F of 15 (d5 = 3, d3 = 5), LabelPos 1 and a 40 by 12 label give (-43, -15). The
// centred codes halve by integer division, so a width of 41 shifts by -20.
Offset LabelOffset(int LabelPos, int w, int h, int d5, int d3) {
    switch (LabelPos) {
    case 1: return {-w - d5, -h - d5};
    case 2: return {-w - d5, d5};
    case 3: return {d5, -h - d5};
    case 4: return {d5, d5};
    case 5: return {-w / 2, -h / 2};
    case 6: return {-w / 2, -h - d3};
    case 7: return {-w / 2, d3};
    case 8: return {-w - d3, -h / 2};
    case 9: return {d3, -h / 2};
    default: return {0, 0};
    }
}

} // namespace

void DrawObjectLabel(TCanvas& Canvas, int LabelPos, int X, int Y, int Kind, int Identity,
                     const QString& Text, bool bpntmode) {
    // A position below 1 or an empty text draws nothing, and leaves the canvas's font and brush
    // untouched.
    if (LabelPos < 1 || Text.isEmpty()) return;
    const int F = ScaleByResolution(CurrentFontSize());
    const int d5 = F / 5;
    const int d3 = F / 3;
    TFont& font = Canvas.Font;
    font.Style = 0;
    font.Color = bpntmode ? AfterImageColor(clBlack) : clBlack;
    font.SetSize(ScaleByResolution(CurrentFontSize() + 1));
    Canvas.Brush.Style = bsClear;

    // Placement uses nine tenths of the measured height, in integer arithmetic: a height of 21
    // becomes 18.
    const int h = TextHeightAt(Text, font) * 9 / 10;
    int w = 0;
    // w starts at 0 and is read afterwards as the label's width, so this call is needed before any
    // offset can be taken.
    DrawLabelLine(Canvas, w, 0, Identity, Text, false, font.Color, false, false);

    const Offset o = LabelOffset(LabelPos, w, h, d5, d3);
    int px = X + o.dx;
    int py = Y + o.dy;
    // Only x changes for horizontal lines, since y stays the offset from the anchor. The left
    // codes go to the view's left edge plus d5, the right codes end at the right edge, and the
    // centre codes go to (right - w) / 2.
    if (Kind == kHorizontalLines && MainScale) {
        const int left = ScaleByResolution(MainScale->x.VLow);
        const int right = ScaleByResolution(MainScale->x.VHigh);
        if (LabelPos == 1 || LabelPos == 2 || LabelPos == 8) px = left + d5;
        if (LabelPos == 3 || LabelPos == 4 || LabelPos == 9) px = right - w;
        if (LabelPos == 5 || LabelPos == 6 || LabelPos == 7) px = (right - w) / 2;
    } else if (Kind == kVerticalLines && MainScale) {
        const int top = ScaleByResolution(MainScale->y.VLow);
        const int bottom = ScaleByResolution(MainScale->y.VHigh);
        if (LabelPos == 1 || LabelPos == 3 || LabelPos == 6) py = top + d5;
        if (LabelPos == 2 || LabelPos == 4 || LabelPos == 7) py = bottom - h - d5;
        if (LabelPos == 5 || LabelPos == 8 || LabelPos == 9) py = (bottom - h) / 2;
    }
    DrawLabelLine(Canvas, px, py, Identity, Text, false, font.Color, true, bpntmode);
}
