/*
 * Resets a canvas to a default pen with a solid brush of the pen's colour.
 */
#include "render/curve_pen.h"

#include "platform/canvas.h"

void RestoreCurvePen(TCanvas& Canvas) {
    Canvas.Pen = TPen{};
    Canvas.Brush = TBrush{Canvas.Pen.Color, bsSolid, nullptr};
}
