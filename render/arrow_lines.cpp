/*
 * Draws straight lines through the styled pen, optionally ending in a filled dart. DrawArrowLine
 * derives the head size from the label font, the print magnification and the pen, then hands it to
 * DrawArrowLineSized. That function computes the four head corners, draws the shaft up to the
 * notch, and fills the head using a 1-pixel pen.
 */
#include "render/arrow_lines.h"

#include "core/start_globals.h"
#include "core/styled_lines.h"
#include "core/ui_scale.h"
#include "platform/extended.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

void DrawArrowLine(TCanvas& canvas, int x1, int y1, int x2, int y2) {
    // Font size 10, magnification 1 and pen width 1 give 12 + 2 = 14 pixels.
    const Extended head = Round(Extended(CurrentFontSize()) * PrintMagnification * 1.2L) +
                          2 * Extended(canvas.Pen.Width);
    std::int32_t size;
    if (!ToInt32(head, size)) return;
    DrawArrowLineSized(canvas, x1, y1, x2, y2, size);
}

void DrawArrowLineSized(TCanvas& canvas, int x1, int y1, int x2, int y2, int size) {
    const Extended dx = Extended(x1) - x2, dy = Extended(y1) - y2;
    const Extended L = std::sqrt(dx * dx + dy * dy);
    if (L == 0) return;
    const Extended s = std::min(Extended(size), 0.75L * L);
    // The vector of length s from the tip back along the line.
    const Extended ux = dx * s / L, uy = dy * s / L;
    const Extended k = ArrowBarbSlope;
    // Each barb is the back vector turned by the barb angle and divided by m = √(k² + 1), which
    // keeps its length at s.
    const Extended m = std::sqrt(k * k + 1);
    // Tip, barb, notch on the shaft, barb; nothing is drawn when a corner leaves the int range.
    const Extended corners[4][2] = {
        {Extended(x2), Extended(y2)},
        {x2 + Round((k * ux - uy) / m), y2 + Round((k * uy + ux) / m)},
        {Round(x2 + ux * 10 / 13), Round(y2 + uy * 10 / 13)},
        {x2 + Round((k * ux + uy) / m), y2 + Round((k * uy - ux) / m)},
    };
    TPoint head[4];
    for (int i = 0; i < 4; ++i) {
        std::int32_t hx, hy;
        if (!ToInt32(corners[i][0], hx) || !ToInt32(corners[i][1], hy)) return;
        head[i] = TPoint{hx, hy};
    }
    DrawSegmentLine(canvas, x1, y1, head[2].x(), head[2].y());

    const int width = canvas.Pen.Width;
    canvas.Pen.Width = 1;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Bitmap = nullptr;
    canvas.Brush.Color = canvas.Pen.Color;
    canvas.Polygon(head);
    // The brush is left clear and the pen width restored; the brush style and bitmap set above are
    // not restored.
    canvas.Brush.Style = bsClear;
    canvas.Pen.Width = width;
}

void DrawSegmentLine(TCanvas& canvas, int x1, int y1, int x2, int y2) {
    const TPoint line[2] = {{x1, y1}, {x2, y2}};
    DrawStyledPolyline(canvas, line);
}
