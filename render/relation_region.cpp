#include "render/relation_region.h"

#include "coords/view_coord.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/line_widths.h"
#include "core/polyline_join.h"
#include "platform/extended.h"

#include <algorithm>
#include <optional>

namespace {

struct HatchLine {
    int A, B, C;
};

// Pattern p lies where (A x - B y + C) mod 16 = 0.
constexpr HatchLine HatchLines[11] = {
    {0, 0, 1},                                     // 0: nowhere
    {1, 0, 0},  {0, 1, 0},  {1, 1, 0}, {1, 15, 0}, // vertical, horizontal, falling, rising
    {1, 2, 0},  {1, 14, 0},                        // shallow lines
    {14, 1, 0}, {2, 1, 0},                         // steep lines
    {1, 4, 0},  {1, 4, 10},                        // dots
};

bool ValidPattern(int p) {
    return p >= 1 && p <= 10;
}

bool OnLine(const HatchLine& l, int x, int y) {
    return ((l.A * x - l.B * y + l.C) & 15) == 0; // two's complement: the residue mod 16
}

bool OnPattern(int p, int x, int y) {
    return HatchPatternValue(p, x, y) == 0;
}

// The screen hatch of one pattern: on its lines, or with bold (patterns 1..4) next to them,
// across vertical and diagonal lines, below horizontal ones.
struct HatchTest {
    const HatchLine& line;
    bool bold;
    int dx, dy;

    static HatchTest Of(int p, bool Bold) {
        const bool valid = ValidPattern(p);
        const bool across = p == 1 || p == 3 || p == 4;
        return HatchTest{HatchLines[valid ? p : 0], Bold && valid && p <= 4, across ? 1 : 0,
                         across ? 0 : 1};
    }
    bool At(int x, int y) const {
        return OnLine(line, x, y) || (bold && OnLine(line, x + dx, y + dy));
    }
};

// The region's and the curve zone's groups: some mask with all its bits set.
bool AnyGroupHolds(std::uint16_t marks, const std::vector<std::uint16_t>& masks) {
    return std::any_of(masks.begin(), masks.end(),
                       [marks](std::uint16_t m) { return (marks & m) == m; });
}

std::uint16_t SummaryOf(std::uint16_t marks, const std::vector<std::uint16_t>& DrawBit,
                        const std::vector<std::uint16_t>& curvebit) {
    return static_cast<std::uint16_t>((AnyGroupHolds(marks, DrawBit) ? RegionInsideMark : 0) |
                                      (AnyGroupHolds(marks, curvebit) ? CurveZoneMark : 0));
}

// The summary of every combination of the conditions' bits, so that a pixel costs one look-up.
std::vector<std::uint16_t> SummaryTable(const std::vector<std::uint16_t>& DrawBit,
                                        const std::vector<std::uint16_t>& curvebit) {
    std::uint32_t bits = 0;
    for (std::uint16_t m : DrawBit) bits |= m;
    std::size_t size = 1;
    while (size <= bits) size <<= 1;
    std::vector<std::uint16_t> table(size);
    for (std::size_t w = 0; w < size; ++w)
        table[w] = SummaryOf(static_cast<std::uint16_t>(w), DrawBit, curvebit);
    return table;
}

// The print hatch of one pixel whose magnified square has its top-left corner at (x0, y0).
struct PrintHatch {
    TconnectLines& lines;
    TCanvas& gcanvas;
    int p;
    int M, h, q;

    void Piece(int x1, int y1, int x2, int y2) { lines.Add(TPoint{x1, y1}, TPoint{x2, y2}); }

    void Dot(int cx, int cy) {
        const int r = static_cast<int>(Round(3.0L * h / 4));
        gcanvas.Ellipse(cx - r, cy - r, cx + r, cy + r);
    }

    void CfnPlotCollect(int kind, int x0, int y0) {
        if (kind < 0) return;
        const bool first = kind == 0;
        switch (p) {
        case 1: Piece(x0 + h, y0, x0 + h, y0 + M); break;
        case 2: Piece(x0, y0 + h, x0 + M, y0 + h); break;
        case 3: Piece(x0, y0, x0 + M, y0 + M); break;
        case 4: Piece(x0, y0 + M, x0 + M, y0); break;
        case 5: first ? Piece(x0, y0 + h, x0 + M, y0 + M) : Piece(x0, y0, x0 + M, y0 + h); break;
        case 6: first ? Piece(x0, y0 + h, x0 + M, y0) : Piece(x0, y0 + M, x0 + M, y0 + h); break;
        case 7: first ? Piece(x0, y0 + M, x0 + h, y0) : Piece(x0 + h, y0 + M, x0 + M, y0); break;
        case 8: first ? Piece(x0 + h, y0, x0 + M, y0 + M) : Piece(x0, y0, x0 + h, y0 + M); break;
        default: Dot(x0, first ? y0 + q : y0 - q); break;
        }
    }
};

void SetPrintHatchPens(TCanvas& GCanvas, TCanvas& Acanvas, int p, int h, int q) {
    const int width = p <= 4 ? h : p <= 8 ? q : 0;
    GCanvas.Pen.Width = width;
    Acanvas.Pen.Width = width;
    // The dots are filled in the pen's colour.
    GCanvas.Brush.Color = GCanvas.Pen.Color;
    GCanvas.Brush.Style = bsSolid;
}

// Writes the gathered words of block row By into the (cleared) image and empties them; true
// when some word was not empty.
bool StoreBlockRow(Tcfnimage& Image, std::vector<std::uint16_t>& Blocks, int By) {
    bool stored = false;
    for (std::size_t bx = 0; bx < Blocks.size(); ++bx) {
        if (Blocks[bx] == 0) continue;
        Image[static_cast<int>(bx)][By] = Blocks[bx];
        Blocks[bx] = 0;
        stored = true;
    }
    return stored;
}

} // namespace

int CfnHatchPattern(const TEquationFunction& cfunc) {
    return cfunc.HptnNo <= 10 ? cfunc.HptnNo : 0;
}

int CfnBorderStyle(const TEquationFunction& cfunc) {
    return cfunc.BdrNo <= 5 ? cfunc.BdrNo : 0;
}

int HatchPatternValue(int p, int x, int y) {
    const HatchLine& l = HatchLines[ValidPattern(p) ? p : 0];
    return (l.A * x - l.B * y + l.C) & 15; // two's complement: the residue in 0..15
}

bool IsHatchPixel(int p, int x, int y, bool Bold) {
    return HatchTest::Of(p, Bold).At(x, y);
}

int HatchDotKind(int p, int x, int y) {
    if (!ValidPattern(p)) return -1;
    if (p == 9) y += 2;
    if (OnPattern(p, x, y)) return 0;
    if ((p == 5 || p == 6) && OnPattern(p, x + 1, y)) return 1;
    if ((p == 7 || p == 8) && OnPattern(p, x, y + 1)) return 1;
    if (p >= 9 && OnPattern(p, x + 2, y + 2)) return 1;
    return -1;
}

void DrawCfnGraphsubplot(TCanvas& GCanvas, TCanvas& Acanvas, Tcfnimage& Image, bool AImageOn,
                         bool AimageOnly, bool printoutQ, TPlotPixels& Plotpixels,
                         const std::vector<std::uint16_t>& DrawBit,
                         const std::vector<std::uint16_t>& curvebit, int ptnNo, bool bold) {
    const int p = ValidPattern(ptnNo) ? ptnNo : 0;
    const bool afterImage = AImageOn && AimgOfPaint;
    const TColor gcolour = GCanvas.Pen.Color;
    const TColor acolour = Acanvas.Pen.Color;
    const bool hatch = p != 0 && !AimageOnly;

    std::optional<TconnectLines> lines;
    std::optional<PrintHatch> print;
    if (printoutQ && hatch) {
        const int M = ScaleByResolution(1);
        const int h = M / 2;
        const int q = h / 2;
        SetPrintHatchPens(GCanvas, Acanvas, p, h, q);
        lines.emplace();
        lines->Init(&GCanvas, &Acanvas, afterImage, AimageOnly, true);
        print.emplace(PrintHatch{*lines, GCanvas, p, M, h, q});
    }
    if (!printoutQ)
        for (auto& column : Image) column.fill(0);

    const std::vector<std::uint16_t> summary = SummaryTable(DrawBit, curvebit);
    const HatchTest onHatch = HatchTest::Of(p, bold);
    const int columns = Plotpixels.Columns();
    const int rows = columns > 0 ? Plotpixels.Rows() : 0;
    // The block row being gathered, one word per four columns. It is stored after its fourth
    // pixel row and after the last row of the view, so that a last incomplete block row is kept
    // too: the points kept on the region look there as well.
    std::vector<std::uint16_t> blocks(static_cast<std::size_t>(columns + 3) / 4);
    bool any = false;
    for (int row = 0; row < rows; ++row) {
        std::uint16_t* const w = Plotpixels.Row(row);
        for (int c = 0; c < columns; ++c) {
            w[c] = w[c] < summary.size() ? summary[w[c]] : SummaryOf(w[c], DrawBit, curvebit);
            if (!(w[c] & RegionInsideMark)) continue;
            if (printoutQ) {
                if (print)
                    print->CfnPlotCollect(HatchDotKind(p, c, row), ScaleByResolution(c) - print->h,
                                          ScaleByResolution(row) - print->h);
                continue;
            }
            if (hatch && onHatch.At(c, row)) {
                GCanvas.SetPixel(c, row, gcolour);
                if (afterImage) Acanvas.SetPixel(c, row, acolour);
            }
            blocks[static_cast<std::size_t>(c / 4)] |=
                static_cast<std::uint16_t>(1u << (4 * (c % 4) + row % 4));
        }
        if (lines && p <= 8) lines->SortOut(ScaleByResolution(row - 1));
        if (!printoutQ && (row % 4 == 3 || row == rows - 1))
            any = StoreBlockRow(Image, blocks, row / 4) || any;
    }
    if (lines) lines->AllOut();
    if (printoutQ) return;
    RegionImageValid(Image) = 1;
    RegionImageInside(Image) = any ? 1 : 0;
}

void DrawCfnRegion(TCanvas& GCanvas, TCanvas& Acanvas, Tcfnimage& Image,
                   const TEquationFunction& cfunc, const std::vector<std::uint16_t>& DrawBit,
                   const std::vector<std::uint16_t>& curvebit, bool AImageOn, bool AimageOnly,
                   bool printoutQ, TPlotPixels& Plotpixels) {
    if (DrawBit.empty() || DrawBit.front() == 0) return;
    Acanvas.Pen.Color = AfterImageColor(cfunc.Colorno);
    GCanvas.Pen.Color = OutputColor(cfunc.Colorno);
    Acanvas.Pen.Style = psSolid;
    GCanvas.Pen.Style = psSolid;
    const bool bold = CfnBorderStyle(cfunc) <= 4 && LwidthPxOfEquation(cfunc) >= 6;
    DrawCfnGraphsubplot(GCanvas, Acanvas, Image, AImageOn || cfunc.AImage, AimageOnly, printoutQ,
                        Plotpixels, DrawBit, curvebit, CfnHatchPattern(cfunc), bold);
}
