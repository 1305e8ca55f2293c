/*
 * Traces each condition's zero line row by row with CfnRowEvaluator, pairing every evaluated row
 * with the one before it to form a row of cells. For each cell, the corner signs and the summary
 * marks around it decide whether a contour piece is drawn. The pieces go to TconnectLines, which
 * is handed each finished row and flushed once at the end.
 */
#include "render/relation_boundary.h"

#include "coords/scale.h"
#include "coords/view_coord.h"
#include "core/polyline_join.h"
#include "render/cell_contour.h"
#include "render/draw_cancel.h"
#include "render/relation_rows.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The summary marks of the pixels (c - 1..c + 1, row - 1..row + 1), clamped to the view.
int SummaryAround(const TPlotPixels& marks, int c, int row) {
    // Clamping repeats edge pixels, so a border cell still sums nine marks: at c = 0, column 0 is
    // counted for both k = -1 and k = 0.
    const int lastC = marks.Columns() - 1;
    const int lastR = marks.Rows() - 1;
    int n = 0;
    for (int r = row - 1; r <= row + 1; ++r)
        for (int k = c - 1; k <= c + 1; ++k)
            n += marks(std::clamp(k, 0, lastC), std::clamp(r, 0, lastR));
    return n;
}

} // namespace

void ScanCfnBoundary(ScaleT& Scale, TCanvas& GCanvas, TCanvas& Acanvas,
                     const TTarvikfunction& Working, char16_t Rel, bool Recorded, bool AimageOnly,
                     const TPlotPixels& Summary) {
    // An empty summary has no marks to read, so nothing is drawn.
    if (Summary.Columns() == 0 || Summary.Rows() == 0) return;
    const bool inequality = IsInequalityToken(Rel);
    TconnectLines lines;
    lines.Init(&GCanvas, &Acanvas, Recorded, AimageOnly, false);
    const int height = Scale.y.VHigh;
    const int S = CfnScanWidth();
    CfnRowEvaluator rows(Scale, Working, S);
    const int width = rows.Width();
    Extended spare[2][2]; // corner values of rows that do not keep them
    // A stopped row is drawn no part of: the pass ends at the row before it.
    CfnRow previous;
    // Row -1 fills previous so that row 0's cells have a row below them; its stop result is not
    // checked.
    StopsDrawing(rows.EvalCfnRow(-1, previous));
    for (int row = 0; row <= height + 1; ++row) {
        // A cancel or a stopped row leaves the loop but still reaches AllOut, so the pieces
        // already traced are drawn.
        if (IsDrawCancelled(true)) break;
        CfnRow current;
        if (StopsDrawing(rows.EvalCfnRow(row, current))) break;
        const auto cell = [&](int c) {
            const std::int8_t sc = current.Sign(c), sl = current.Sign(c - 1),
                              pl = previous.Sign(c - 1), pc = previous.Sign(c);
            // Skips the cell when its current sign is 10 or more, or when the four corner signs
            // add to 4 or more in size, for example 1 + 1 + 1 + 1.
            if (sc >= 10 || std::abs(sl + sc + pl + pc) >= 4) return;
            if (current.BreakBefore(c) || previous.BreakBefore(c)) return;
            const int n = SummaryAround(Summary, c, row);
            const bool bounds = inequality ? n >= 16 && n < 144 : n >= 1 && n < 16;
            if (!bounds) return;
            DrawCellContour(lines, c - 1, row - 1, CornersOf(previous, current, c, spare));
        };
        const auto cells = [&](int lo, int hi) {
            for (int c = lo; c <= hi; ++c) cell(c);
        };
        VisitRowCells(
            previous, current, width, S, cells, [](int, int, std::int8_t) {}, false);
        // This row becomes the lower row of the next row's cells.
        previous = current;
        // Hands over the finished cell row, row - 1, in output pixels.
        lines.SortOut(ScaleByResolution(row - 1));
    }
    // Sends whatever pieces remain once the scan ends.
    lines.AllOut();
}
