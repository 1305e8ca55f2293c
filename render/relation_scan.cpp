#include "render/relation_scan.h"

#include "coords/scale.h"
#include "coords/view_coord.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/line_widths.h"
#include "core/polyline_join.h"
#include "core/styled_lines.h"
#include "engine/relation_compiler.h"
#include "engine/token_codes.h"
#include "render/cell_contour.h"
#include "render/curve_pens.h"
#include "render/draw_cancel.h"
#include "render/relation_boundary.h"
#include "render/relation_conic.h"
#include "render/relation_polynomial.h"
#include "render/relation_rows.h"
#include "render/relation_solved_y.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <optional>

namespace {

// How the rows of a condition are computed and its curve drawn.
enum class CfnScanMethod : std::uint8_t { SolvedForY, Polynomial, General, Conic };

bool IsStrictRelation(char16_t rel) {
    return rel == tk::Gt || rel == tk::Lt || rel == tk::Ne;
}

// The state of one condition scan.
struct CfnScan {
    ScaleT& scale;
    TCanvas& gcanvas;
    TCanvas& acanvas;
    const TEquationFunction& relation;
    const TTarvikfunction& condition;
    TTarvikfunction working; // the condition without its comparison: left side - right side
    char16_t rel = 0;
    bool recorded = false;
    bool aimageOnly = false;
    TPlotPixels& marks;
    std::uint16_t plotbit = 0;
    bool onlyone = false;

    bool Marks(std::int8_t sign) const {
        switch (rel) {
        case tk::Gt:
        case tk::Ge: return sign == 1;
        case tk::Lt:
        case tk::Le: return sign == -1;
        case tk::Ne: return sign != 0;
        default: return false;
        }
    }

    // The marks cover the view only; the scan also visits the margin column and row.
    void MarkRegionPixel(int c, int row) {
        if (c < marks.Columns() && row < marks.Rows()) marks(c, row) |= plotbit;
    }
    // Columns lo..hi of the row.
    void MarkRegionPixels(int lo, int hi, int row) {
        hi = std::min(hi, marks.Columns() - 1);
        if (row >= marks.Rows() || lo > hi) return;
        std::uint16_t* const words = marks.Row(row);
        for (int c = lo; c <= hi; ++c) words[c] |= plotbit;
    }

    // The fast paths are tried first, the conic one only when the relation allows it. Other
    // polynomials take the general scan: interpolating every pixel from the node samples is
    // slower than evaluating every ScanWidth-th one.
    CfnScanMethod Method(CfnPolyTable& poly) {
        if (!onlyone) return CfnScanMethod::General;
        if (IsSolvedForY(condition)) return CfnScanMethod::SolvedForY;
        if (relation.Autocalc && poly.Fit(scale, working) && poly.IsConicGrid())
            return CfnScanMethod::Conic;
        return CfnScanMethod::General;
    }
    void ScanCfnGrid();
};

void CfnScan::ScanCfnGrid() {
    CfnPolyTable poly;
    const CfnScanMethod method = Method(poly);
    if (method == CfnScanMethod::SolvedForY) {
        DrawSolvedForY(scale, gcanvas, acanvas, relation, working, rel, recorded, aimageOnly, marks,
                       plotbit);
        return;
    }
    if (method == CfnScanMethod::Conic) {
        DrawConicCfn({scale, gcanvas, acanvas, recorded, aimageOnly}, working, poly, rel, marks,
                     plotbit);
        return;
    }
    const bool contour = onlyone;
    const bool marking = IsInequalityToken(rel);
    std::optional<TconnectLines> lines;
    if (onlyone) {
        lines.emplace();
        lines->Init(&gcanvas, &acanvas, recorded, aimageOnly, false);
    }
    const int height = scale.y.VHigh;
    const int S = CfnScanWidth();
    CfnRowEvaluator rows(scale, working, S);
    const int width = rows.Width();
    Extended spare[2][2]; // corner values of rows that do not keep them
    // A stopped row is drawn no part of: the scan ends at the row before it.
    CfnRow previous;
    StopsDrawing(rows.EvalCfnRow(-1, previous));
    for (int row = 0; row <= height + 1; ++row) {
        if (IsDrawCancelled(true)) break;
        CfnRow current;
        if (StopsDrawing(rows.EvalCfnRow(row, current))) break;
        const bool breaks = current.AnyBreak() || previous.AnyBreak();
        const auto cells = [&](int lo, int hi) {
            if (contour) {
                std::uint64_t crossing =
                    CrossingCells(previous.signs, current.signs, lo, hi - lo + 1);
                while (crossing != 0) {
                    const int c = lo + std::countr_zero(crossing) / 8;
                    crossing &= crossing - 1;
                    // A change of sign across a pole or a jump is no crossing of the zero line.
                    if (breaks && (current.BreakBefore(c) || previous.BreakBefore(c))) continue;
                    DrawCellContour(*lines, c - 1, row - 1, CornersOf(previous, current, c, spare));
                }
            }
            if (!marking) return;
            for (int c = lo; c <= hi; ++c) {
                const std::int8_t sc = current.Sign(c);
                if (sc != UndefinedSign && Marks(sc)) MarkRegionPixel(c, row);
            }
        };
        const auto uniform = [&](int lo, int hi, std::int8_t sign) {
            if (marking && Marks(sign)) MarkRegionPixels(lo, hi, row);
        };
        VisitRowCells(previous, current, width, S, cells, uniform, marking);
        previous = current;
        if (lines) lines->SortOut(ScaleByResolution(row - 1));
    }
    if (lines) lines->AllOut();
}

} // namespace

bool IsInequalityToken(char16_t rel) {
    return rel == tk::Gt || rel == tk::Ge || rel == tk::Lt || rel == tk::Le || rel == tk::Ne;
}

std::size_t TPlotPixels::Index(int c, int r) const {
    if (c < 0 || c >= columns || r < 0 || r >= rows) throw std::out_of_range("pixel mark");
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(c);
}

void TPlotPixels::Reset(int VHighX, int VHighY) {
    const int c = std::clamp(VHighX + 1, 0, MaxColumns);
    const int r = std::clamp(VHighY + 1, 0, MaxRows);
    const auto at = [c](int row) {
        return static_cast<std::ptrdiff_t>(row) * static_cast<std::ptrdiff_t>(c);
    };
    if (c == columns && r == rows) {
        if (firstTouched <= lastTouched)
            std::fill(words.begin() + at(firstTouched), words.begin() + at(lastTouched + 1), 0);
    } else {
        columns = c;
        rows = r;
        words.assign(static_cast<std::size_t>(at(r)), 0);
    }
    firstTouched = rows;
    lastTouched = -1;
}

void DrawCfnGraphsub(ScaleT& Scale, TCanvas& GCanvas, TCanvas& Acanvas,
                     const TEquationFunction& Rel, const TTarvikfunction& Condition, bool AImageOn,
                     bool AimageOnly, TPlotPixels& Plotpixels, std::uint16_t PlotBit, bool Onlyone,
                     bool type1) {
    if (IsDrawCancelled(false)) return;
    CfnScan scan{Scale, GCanvas, Acanvas,    Rel,        Condition, Condition,
                 0,     false,   AimageOnly, Plotpixels, PlotBit,   Onlyone};
    scan.rel = TrailingRelationToken(Condition.ExecType);
    if (scan.rel != 0) {
        // "L R - 0 rel 1 -" becomes "L R - 0 -".
        std::u16string& exec = scan.working.ExecType;
        exec.erase(exec.size() - 3, 2);
    }

    // Strict comparisons draw their curve as the border style says: dashed, not at all, or
    // solid in a lighter shade.
    TColor colour = Rel.Colorno;
    std::uint8_t style = Rel.Lstyle;
    if (IsStrictRelation(scan.rel)) {
        switch (Rel.BdrNo) {
        case 1:
        case 4: style = 2; break;
        case 2:
        case 5:
            colour = clWhite;
            style = 0;
            break;
        default:
            colour = AdjustBrightness(Rel.Colorno, 0.5L);
            style = 1;
            break;
        }
    }
    scan.recorded = AImageOn || (CanAImg && Rel.AImage);
    const int width = ScaleByResolution(LwidthPxOfEquation(Rel));
    if (!AimageOnly) SetCurvePen(GCanvas, colour, width, LineStylePen(style));
    SetCurvePen(Acanvas, scan.recorded ? AfterImageColor(colour) : clWhite, width,
                LineStylePen(style));
    if (type1)
        scan.ScanCfnGrid();
    else
        ScanCfnBoundary(Scale, GCanvas, Acanvas, scan.working, scan.rel, scan.recorded, AimageOnly,
                        Plotpixels);
}
