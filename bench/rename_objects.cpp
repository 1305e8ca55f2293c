// Renaming parameter a to b and back through the name menu's command, with the graph window and
// the data panel made offscreen: a used by all 20 explicit functions, 9 relations and 21
// points. Each rename takes its undo snapshot, renames in every formula, recompiles what
// changed and rebuilds the rows; the redraw that ends it is left out (the redraw benchmark
// measures it). Target: at most 50 ms per rename.
#include "bench_setup.h"
#include "bench_windows.h"

#include "document/rename_objects.h"
#include "core/letter_tables.h"
#include "core/point_records.h"
#include "core/template_records.h"
#include "document/document_history.h"
#include "document/document_redraw.h"
#include "document/panel_state.h"

#include <benchmark/benchmark.h>

namespace {

void UseAEverywhere() {
    for (int i = 1; i <= MaxYfx; ++i) {
        YfxFunctions[i] = DefaultEquation;
        YfxFunctions[i].visible = true;
        Compile(YfxFunctions[i].equation, QStringLiteral("a x+%1").arg(i), -1);
        PanelState.YfxRows.order[i] = i;
    }
    for (int c = 1; c <= MaxCfn; ++c) {
        CfnFunctions[c] = Relation(qPrintable(QStringLiteral("y<a x+%1").arg(c)), DefaultEquation);
        PanelState.CfnRows.order[c] = c;
    }
    for (int i = 1; i < OriginPoint; ++i) {
        TPointFunction& p = PntFunctions[i];
        p = DefaultPoint;
        p.kind = pkPoint;
        p.visible = true;
        Compile(p.px, QStringLiteral("a+%1").arg(i), i);
        Compile(p.Py, QStringLiteral("%1").arg(i), i);
        Compile(p.Pr, QStringLiteral("0"), i);
        SyncPointFunctionText(p, true);
        Compile(p.pV, p.pV.TextType, i);
        PanelState.PointRows.order[i] = i;
    }
    PanelState.ParamRows.order[1] = 1;
}

void BM_RenameParameter(benchmark::State& state) {
    StartWindows();
    UseAEverywhere();
    DocumentRedraw() = [] {};
    for (auto _ : state) {
        if (!RenameObject(TRowKind::Param, 1, 2) || !RenameObject(TRowKind::Param, 2, 1) ||
            YfxFunctions[MaxYfx].equation.TextType != QStringLiteral("a x+20")) {
            state.SkipWithError("the rename did not go through");
            break;
        }
        ClearUndo();
    }
    state.SetItemsProcessed(2 * state.iterations());
    state.SetLabel("two renames per iteration");
    ResetDocumentRedraw();
}

BENCHMARK(BM_RenameParameter)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
