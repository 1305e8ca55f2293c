/*
 * Commands on figures turn a list of names into TMacroFigure records through Figures, then act on
 * each record through the object-edit calls keyed by RowKindOf. Showing, hiding and clearing then
 * redraw via SetScales when a main scale exists; colouring does not redraw. Axes and grid share
 * one helper that takes a pointer to the flag member, and MacroAimg only sets CanAImg and
 * notifies.
 */
#include "script/macro_figures.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/layer_images.h"
#include "core/segment_records.h"
#include "core/start_globals.h"
#include "document/object_edits.h"
#include "render/after_images.h"
#include "render/change_tracking.h"
#include "render/set_scales.h"
#include "script/macro_assign.h"
#include "script/macro_targets.h"

#include <cmath>
#include <vector>

namespace {

// The figures a list names, in order; names that resolve to nothing are skipped.
std::vector<TMacroFigure> Figures(const QString& names) {
    std::vector<TMacroFigure> figures;
    // Blanks are removed before splitting on ListSep, so names with or without blanks around the
    // separator give the same list.
    for (const QString& name : QString(names).remove(u' ').split(ListSep)) {
        TMacroFigure f;
        if (!ParseObjectName(name, f)) continue;
        // Segments numbered past SegmentItems.lastno are dropped, so IsVisible never reads beyond
        // the last segment.
        if (f.kind == TMacroFigureKind::Segment && f.index > SegmentItems.lastno) continue;
        figures.push_back(f);
    }
    return figures;
}

bool IsVisible(const TMacroFigure& f) {
    switch (f.kind) {
    case TMacroFigureKind::Function: return YfxFunctions[f.index].visible;
    case TMacroFigureKind::Relation: return CfnFunctions[f.index].visible;
    case TMacroFigureKind::Point: return PntFunctions[f.index].visible;
    case TMacroFigureKind::Segment: return SegmentItems.Data[f.index].visible;
    case TMacroFigureKind::None: break;
    }
    // The None kind lands here and counts as hidden.
    return false;
}

void Redraw() {
    if (MainScale) SetScales(*MainScale, LImage);
}

// Sets both axes' flag to shown, hidden or the opposite of the x axis's, then redraws.
void SetAxisFlags(bool ScaleSubT::*flag, int mode) {
    if (!MainScale) return;
    ScaleT& S = *MainScale;
    // Mode 0 shows and mode 1 hides; any other value sets both axes to the opposite of the x
    // axis's current flag, so a y axis that differed ends up matching.
    const bool v = mode == 0 ? true : mode == 1 ? false : !(S.x.*flag);
    S.x.*flag = v;
    S.y.*flag = v;
    MarkScaleChanged();
    Redraw();
}

} // namespace

void MacroShowObjects(const QString& names, int mode) {
    for (const TMacroFigure& f : Figures(names)) {
        const bool visible = IsVisible(f);
        // Mode 1 toggles only hidden figures, mode -1 only visible ones, and mode 0 every figure.
        if ((visible && mode <= 0) || (!visible && mode >= 0))
            ToggleObjectVisible(RowKindOf(f), f.index);
    }
    if (MainScale) SetBpntValue(*MainScale);
    MarkFiguresChanged();
    Redraw();
}

void MacroSetColor(const QString& names, const TTarvikfunction& colour, int type) {
    TValue c;
    EvalMacroExpr(colour, c);
    // The colour must be a defined single real; the comparison is written so that a NaN fails it
    // too. It is then rounded to an integer.
    if (!c.effective || c.dimension != 1 || !(c.value >= 0 && c.value <= 0xFFFFFF)) return;
    // Only the first name of the list is used; any further names are ignored.
    const std::vector<TMacroFigure> figures = Figures(names.section(ListSep, 0, 0));
    if (figures.empty()) return;
    SetObjectColor(RowKindOf(figures.front()), figures.front().index,
                   static_cast<std::int32_t>(Round(c.value)), type);
}

void MacroAxes(int mode) {
    SetAxisFlags(&ScaleSubT::AxesVisible, mode);
}

void MacroMesh(int mode) {
    SetAxisFlags(&ScaleSubT::ScaleVisible, mode);
}

void MacroClearAImages(const QString& names, bool redraw) {
    // Each figure is cleared in turn; nothing is redrawn unless redraw is set.
    for (const TMacroFigure& f : Figures(names)) ClearAimageData(RowKindOf(f), f.index);
    if (redraw) Redraw();
}

void MacroAimg(bool on) {
    CanAImg = on;
    NotifyDocument(TDocumentChange::AfterImageSwitch);
}
