/*
 * Renders the graph into a recording under the print palette and works out where it goes on the
 * page. It then replays that recording into white bitmaps, one band at a time, and draws each band
 * on the printer scaled to its strip of the destination. PrintGraph runs these steps in order and
 * turns each point of failure into its outcome.
 */
#include "render/graph_print.h"

#include "core/dialog_services.h"
#include "core/graph_window_services.h"
#include "platform/bitmap.h"
#include "platform/metafile.h"
#include "platform/printer.h"
#include "render/metafile_export.h"
#include "render/output_palette.h"

#include <algorithm>
#include <cstdint>

namespace {

// A band holds about 8 million pixels; its height is a multiple of 128 rows so that every
// band starts on the grid of the magnified 8 x 8 brush patterns.
int BandRows(int width) {
    // For width 2048, 8388608 / 2048 gives 4096 rows, already a multiple of 128; widths above
    // 65536 round down to 0, so the max keeps 128.
    const int rows = (8 << 20) / std::max(1, width) / 128 * 128;
    return std::max(128, rows);
}

// Row of dest where the picture's row y (of height rows in all) begins.
int DestRow(const TRect& dest, int y, int rows) {
    // The 64-bit product keeps y times the height from overflowing an int; one band's bottom row
    // is the next band's top, so the bands abut.
    return dest.Top + int(std::int64_t(y) * dest.Height() / rows);
}

} // namespace

TRect PrintPlacement(int PW, int PH, int w, int h) {
    // On a page 3000 high the 100-pixel top margin applies while h is at most 2900.
    const int top = h <= double(PH) * 29 / 30 ? PH / 30 : 0;
    // A picture wider than the page gets a negative left and overhangs both sides equally.
    const int left = (PW - w) / 2;
    return TRect{left, top, left + w, top + h};
}

bool PrintMetafile(TPrinter& printer, const TMetafile& picture, const TRect& dest) {
    const int W = picture.Width, H = picture.Height;
    // An empty picture or destination has nothing to print and counts as success.
    if (W <= 0 || H <= 0 || dest.IsEmpty()) return true;
    const int band = BandRows(W);
    TBitmap pixels;
    for (int top = 0; top < H; top += band) {
        const int rows = std::min(band, H - top);
        const int y0 = DestRow(dest, top, H), y1 = DestRow(dest, top + rows, H);
        // A band that maps to no destination row, as when dest is much shorter than the picture,
        // is skipped.
        if (y1 <= y0) continue;
        pixels.SetSize(W, rows);
        if (pixels.Empty()) return false;
        pixels.Fill(clWhite);
        // The offset of top selects this band's rows of the picture.
        picture.Replay(pixels.Canvas(), 1, TPoint{0, top});
        const TBitmap scaled(pixels.Image().scaled(dest.Width(), y1 - y0, Qt::IgnoreAspectRatio,
                                                   Qt::SmoothTransformation));
        printer.DrawBitmap(TRect{dest.Left, y0, dest.Right, y1}, scaled);
    }
    return true;
}

TPrintOutcome PrintGraph(ScaleT& S, TPrinter& printer, int mode) {
    TMetafile picture;
    int w = 0, h = 0;
    {
        // The print size and the drawing are both taken under the print palette, whose scope
        // closes before the page is laid out.
        const OutputPaletteScope palette(mode);
        Dialogs().ComputePrintSize(w, h);
        if (DrawGraphMetafile(S, picture, 16) == EvalOutcome::Stopped) {
            printer.AbandonDoc();
            return TPrintOutcome::Stopped;
        }
    }
    printer.Title = GraphAreaForm().GetCaption();
    const TRect where = PrintPlacement(printer.PageWidth(), printer.PageHeight(), w, h);
    // Nothing has begun yet, so there is nothing to abandon.
    if (!printer.BeginDoc()) return TPrintOutcome::NotBegun;
    if (!PrintMetafile(printer, picture, where)) {
        printer.AbandonDoc();
        return TPrintOutcome::Failed;
    }
    return printer.EndDoc() ? TPrintOutcome::Printed : TPrintOutcome::Failed;
}
