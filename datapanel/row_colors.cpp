/*
 * Derives row colours from the equation and point records. The after-image helpers return NoColor
 * unless the object's after-image flag is set. FillAfterImageColors writes their results into the
 * global per-slot colour lists for functions, relations and points, so it must run after the
 * tables change for the lists to match them.
 */
#include "datapanel/row_colors.h"

#include "core/color_output.h"
#include "core/document_tables.h"

namespace {

constexpr std::int32_t NoColor = 0xFFFFFF;

bool IsCurve(const TPointFunction& p) {
    return p.kind == pkPolarCurve || p.kind == pkParametricCurve || p.kind == pkPointSequence;
}

} // namespace

std::int32_t EquationAImgColor(const TEquationFunction& f) {
    return f.AImage ? f.Colorno : NoColor;
}

std::pair<std::int32_t, std::int32_t> PntAImgColors(const TPointFunction& p) {
    std::pair<std::int32_t, std::int32_t> c{NoColor, NoColor};
    // Points that are not curves record no after-image in either colour.
    if (!IsCurve(p)) return c;
    if (p.RAImage) c.first = p.RcolorNo;
    // A sequence whose point after-image is on records its mark colour second; otherwise the
    // figure colour follows the curve flag. E.g. a polar curve with RAImage set gives (RcolorNo,
    // DcolorNo).
    if (p.kind == pkPointSequence && p.PAImage)
        c.second = p.PColorNo;
    else if (p.RAImage)
        c.second = p.DcolorNo;
    return c;
}

std::int32_t PntLabelColor(const TPointFunction& p) {
    if (p.kind == pkPointSequence && p.PColorNo != NoColor) return p.PColorNo;
    const bool figure = p.kind == pkCircle || IsCurve(p);
    if (figure && p.RcolorNo != NoColor) return p.RcolorNo;
    return p.PColorNo;
}

std::int32_t RowFontColor(std::int32_t labelColor, bool down) {
    return down ? AdjustBrightness(labelColor, 0.6L) : labelColor;
}

void FillAfterImageColors() {
    for (int n = 1; n <= MaxYfx; ++n) AImgYfxColors[n] = EquationAImgColor(YfxFunctions[n]);
    for (int n = 1; n <= MaxCfn; ++n) AImgCfnColors[n] = EquationAImgColor(CfnFunctions[n]);
    for (int n = 1; n <= MaxPoints; ++n) {
        const auto [line, figure] = PntAImgColors(PntFunctions[n]);
        AImgPntColors[n] = line;
        AImgPntDColors[n] = figure;
    }
}
