/*
 * Draws a condition whose compiled form starts with a lone y as an explicit function of x, and
 * marks its inequality region column by column. IsSolvedForY decides whether this path applies.
 * DrawSolvedForY evaluates the working difference over all columns with y at 0, negates it into
 * the curve, copies the column continuity into the scale, draws the curve, and passes the same
 * values to FillInequalityYfx to set the plot bit above or below it.
 */
#include "render/relation_solved_y.h"

#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/start_globals.h"
#include "core/tvalue_arith.h"
#include "engine/column_continuity.h"
#include "engine/relation_compiler.h"
#include "engine/token_codes.h"
#include "render/draw_cancel.h"
#include "render/explicit_functions.h"
#include "render/relation_rows.h"
#include "coords/scale.h"

#include <algorithm>

namespace {

// Tokens that may follow the leading y: a sum or difference with the rest, or the comparison
// itself.
bool FollowsSolvedY(char16_t t) {
    switch (t) {
    case tk::Plus:
    case tk::Minus:
    case tk::Eq:
    case tk::Ge:
    case tk::Le:
    case tk::Gt:
    case tk::Lt:
    case tk::Ne: return true;
    default: return false;
    }
}

// Rows are clamped to the marks, so an empty range marks nothing; c must lie within Columns(), or
// Index throws.
void MarkRows(TPlotPixels& Marks, std::uint16_t PlotBit, int c, int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, Marks.Rows() - 1);
    for (int r = from; r <= to; ++r) Marks(c, r) |= PlotBit;
}

} // namespace

bool IsSolvedForY(const TTarvikfunction& Condition) {
    // Printing at magnification 2 or more always takes the general scan.
    if (PrintMagnification >= 2) return false;
    std::u16string t;
    for (char16_t c : Condition.DispType)
        if (c != tk::Blank) t.push_back(c);
    // A comparison is compiled as "(L-(R) rel 0)-1"; its own bracket is not typed.
    if (TrailingRelationToken(Condition.ExecType) != 0 && !t.empty() && t.front() == tk::LParen)
        t.erase(0, 1);
    if (t.size() < 3 || t[0] != tk::y || !FollowsSolvedY(t[1])) return false;
    const std::u16string& exec = Condition.ExecType;
    // The compiled form must begin with y and hold no second y, so the difference is y plus terms
    // in x only.
    return !exec.empty() && exec[0] == tk::y && exec.find(tk::y, 1) == std::u16string::npos;
}

void FillInequalityYfx(ScaleT& Scale, const TAValue& Vals, char16_t Rel, TPlotPixels& Marks,
                       std::uint16_t PlotBit) {
    // For <> both ranges are marked and overlap on the curve's row, so every row of a defined
    // column gets the bit.
    const bool above = Rel == tk::Gt || Rel == tk::Ge || Rel == tk::Ne;
    const bool below = Rel == tk::Lt || Rel == tk::Le || Rel == tk::Ne;
    if (!above && !below) return;
    const ScreenMagnification screen;
    // Stops at the last column the marks hold.
    const int high = std::min(Scale.x.VHigh, Marks.Columns() - 1);
    for (int c = 0; c <= high; ++c) {
        const TValue& v = Vals.D[c];
        // Columns with no value or a dimension other than 1 stay unmarked.
        if (!v.effective || v.dimension != 1) continue;
        const int p = Scale.y.WtoV(v.value);
        if (above) MarkRows(Marks, PlotBit, c, 0, std::min(p, Scale.y.VHigh));
        if (below) MarkRows(Marks, PlotBit, c, std::max(p, 0), Scale.y.VHigh);
    }
}

void DrawSolvedForY(ScaleT& Scale, TCanvas& GCanvas, TCanvas& Acanvas,
                    const TEquationFunction& Relation, const TTarvikfunction& Working,
                    char16_t Rel, bool Recorded, bool AimageOnly, TPlotPixels& Marks,
                    std::uint16_t PlotBit) {
    static TAValue vals;
    static CfnCompressedRow work;
    // For y + f(x) rel g(x) the working form with y at 0 gives f(x) - g(x); the curve y = g(x) -
    // f(x) is its negation.
    Parameters[ParamY].value = 0;
    // A stopped pass draws and marks nothing.
    if (StopsDrawing(EvalCfnAsYfx(Scale, Working, 1, work, vals))) return;
    // Includes the margin column on each side of the view.
    for (int c = -1; c <= Scale.x.VHigh + 1; ++c) {
        Scale.yfxcontinue[c] = ColumnContinue[c];
        ValueNeg(vals.D[c], vals.D[c]);
    }
    DrawYfxCurve(Scale, GCanvas, Acanvas, Recorded, AimageOnly, Relation, vals,
                 Scale.yfxcontinue);
    FillInequalityYfx(Scale, vals, Rel, Marks, PlotBit);
}
