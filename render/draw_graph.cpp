/*
 * Runs one redraw. It guards against re-entry, takes the parameters, propagates changed values,
 * re-evaluates the window formulas, and draws segments, loci, explicit functions and points into
 * the graph and after-image metafiles. It then copies the graph metafile onto layer 0 and draws
 * the relations. Finally, parameters whose text was evaluated without a stop are marked as
 * applied.
 */
#include "render/draw_graph.h"

#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "engine/evaluator.h"
#include "engine/token_codes.h"
#include "render/change_tracking.h"
#include "render/draw_cancel.h"
#include "render/layer_metafiles.h"
#include "render/propagation.h"
#include "render/redraw.h"
#include "render/redraw_drawers.h"
#include "render/relation_drawing.h"

namespace {

// Holds GraphDrawing for one DrawGraph and gives back the value it found, so that a redraw
// nested in a script's redraw leaves the outer one guarded.
class GraphDrawingScope {
public:
    // Saves the flag it finds, so the destructor restores it on every return path, nested or not.
    GraphDrawingScope() : outer(GraphDrawing) { GraphDrawing = true; }
    ~GraphDrawingScope() { GraphDrawing = outer; }
    GraphDrawingScope(const GraphDrawingScope&) = delete;
    GraphDrawingScope& operator=(const GraphDrawingScope&) = delete;

private:
    bool outer;
};

void EvaluateWindowFormulas() {
    // A stopped one is left undefined: its window shows no number for it.
    const auto value = [](const TTarvikfunction& F, TValue& R) {
        StopsDrawing(EvaluateAtX(F, RealValue(0), false, 0, R));
    };
    value(YvalueFunction, YvalueValue);
    value(Iinterval.Sfunc, Iinterval.Svalue);
    value(Iinterval.Efunc, Iinterval.Evalue);
}

bool AnyCfnRedraw() {
    for (int i = 1; i <= MaxCfn; ++i)
        if (CfnRedraw[i]) return true;
    return false;
}

} // namespace

void DrawGraph(ScaleT& S, TLImage& Image, bool AimageOnly) {
    // A script may redraw inside a redraw; anything else waits for the one under way.
    if (GraphDrawing && MacroDepth == 0) return;
    const GraphDrawingScope guard;
    const TRedrawDrawers& d = RedrawDrawers;

    MainConsole().SetAllParam();
    S.Bparameter = Parameters;
    NotifyDocument(TDocumentChange::RedrawStarting);
    MarkUndrawnChanged();
    // Cleared here, so that only MarkCfnRedraw below sets flags for this redraw.
    CfnRedraw.fill(false);
    if (IsValuesChanged()) {
        PropagateChanges();
        for (int i = 1; i <= MaxCfn; ++i)
            if (InTokenSet(ChangedNames, char16_t(tk::C1 + i - 1))) CfnImage[i][0][401] = 0;
        // Point values are taken only after propagation, then handed to the segments.
        d.GetPntValue(S);
        d.SegmentsSetPvalue(S.Pntvalue);
    }
    EvaluateWindowFormulas();

    StartViewMetafile(AImageMetafile, S);
    StartViewMetafile(GraphMetafile, S);
    {
        TViewMetafileCanvas AC(AImageMetafile, S);
        {
            // GC closes at the end of this block, before its metafile is drawn onto layer 0, while
            // AC stays open for the relations.
            TViewMetafileCanvas GC(GraphMetafile, S);
            d.SegmentsShowAll(S, GC, AC, false, AimageOnly);
            d.DrawLocus(S, GC, AC, S.BPntValue, S.Pntvalue, false);
            if (IsValuesChanged() || IsAllChanged()) {
                d.GetYfxvalue(S);
                // The second argument is true only when everything changed but no value did.
                d.getLocusValue(S, IsAllChanged() && !IsValuesChanged(), AimageOnly);
            }
            d.DrawLocusEquation(S, GC, AC, false, AimageOnly);
            d.DrawYfxGraph(S, GC, AC, false, AimageOnly);
            d.DrawPntGraph(S, GC, AC, S.Pntvalue, false, AimageOnly);
        }
        AImageMetafileDrawn = true;
        DrawMetafileOnto(GraphMetafile, Image[0]);

        // Fills the CfnRedraw flags that AnyCfnRedraw reads just below.
        MarkCfnRedraw();
        if (IsAllChanged() || AnyCfnRedraw() || IsFiguresChanged())
            d.DrawCfnGraph(S, Image, AC, false);
    }

    auto& panel = MainConsole();
    for (int i = 1; i <= 14; ++i) {
        // A parameter whose evaluation was stopped keeps its changed flag, so its text is applied
        // on a later redraw.
        if (!panel.Prmchanged[i] || panel.PrmStopped[i]) continue;
        panel.Prmchanged[i] = false;
        panel.ParamTextApplied(i);
    }
}
