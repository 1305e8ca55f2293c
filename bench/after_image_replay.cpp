// The replay of the after-image history, the slow path of zoom, export and print with many
// traces: 3000 snapshots of a dragged point replayed at 1280 x 800 into the recording the redraw
// uses, alone, with a relation that does not move, and with a relation through the point (which
// is scanned again for every snapshot). Reported per snapshot.
#include "render/after_image_replay.h"
#include "bench/bench_setup.h"
#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "engine/compile_entry.h"
#include "engine/gauss_tables.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "engine/token_table.h"
#include "platform/bitmap.h"
#include "render/after_image_ring.h"
#include "render/layer_metafiles.h"
#include "render/propagation.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Snapshots = 3000;
constexpr int P = 1;

TTarvikfunction Formula(const char* text, int kind) {
    TTarvikfunction F;
    Compile(F, QString::fromUtf8(text), kind);
    return F;
}

// A document with the draggable point P, and relation C1 when given; the history holds P's
// drag across the view, C1 shown in every snapshot.
void Document(const char* relation) {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    InitBenchEngine();
    FillTemplateRecords();
    SetStandardPalette();
    ClearAllObjects();
    ResetParameters();
    ClearPropagationMemo();
    if (!MainScale) MainScale = new ScaleT;
    SetAxis(MainScale->x, 'x', 1279, -8, 8);
    SetAxis(MainScale->y, 'y', 799, -5, 5);
    MainScale->SetXvalue();
    ScanWidth = 4;

    TPointFunction& p = PntFunctions[P];
    p = DefaultPoint;
    p.kind = pkPoint;
    p.visible = p.canDrag = p.PAImage = true;
    p.px = Formula("1", P);
    p.Py = Formula("0", P);
    TBpntLists lists = EmptyBpntLists();
    if (relation) {
        CfnFunctions[1] = Relation(relation, DefaultEquation);
        lists.Clist[1] = CfnFunctions[1].Colorno;
    }
    MaxAimgN0 = 3001;
    Bpnt.Init();
    for (int k = 0; k < Snapshots; ++k) {
        TPntValue pnt{};
        pnt[P].kind = pkPoint;
        pnt[P].pxv = -7 + 14.0L * k / Snapshots;
        pnt[P].Pyv = 0.5L;
        pnt[P].PAImage = true;
        pnt[P].PColorNo = 0x0000FF;
        pnt[P].PWidth = 2;
        Bpnt.AddItem(pnt, lists, Parameters);
    }
}

void BM_Replay(benchmark::State& state, const char* relation) {
    Document(relation);
    for (auto _ : state) {
        StartViewMetafile(BPntMetafile, *MainScale);
        TViewMetafileCanvas canvas(BPntMetafile, *MainScale);
        DrawBPnt(*MainScale, canvas, false);
        benchmark::DoNotOptimize(BPntMetafile.Count());
    }
    state.counters["per_snapshot"] =
        benchmark::Counter(double(state.iterations()) * Snapshots,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_Replay, point, nullptr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Replay, point_and_fixed_relation, "x^2+y^2=16")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Replay, point_and_relation_through_it, "x^2+y^2=P.x^2+P.y^2")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
