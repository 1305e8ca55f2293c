// A parametric curve of 5000 samples over a view of 1280 x 800 pixels: sampled by the column
// evaluator, drawn on the graph and after-image bitmaps, and both, per redraw.
#include "render/loci.h"
#include "bench/bench_setup.h"

#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/gauss_tables.h"
#include "engine/token_table.h"
#include "platform/bitmap.h"
#include "render/locus_sampling.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The view is Columns by Rows pixels, and both bitmaps below are made one pixel larger each way
// than that view.
constexpr int Columns = 1280;
constexpr int Rows = 800;

// Built once through the static in Document, so every benchmark here shares one curve in slot 1,
// one sampling made at construction and the same two bitmaps.
struct Setup {
    TBitmap graph{Columns + 1, Rows + 1};
    TBitmap aimage{Columns + 1, Rows + 1};
    Setup() {
        InitBenchEngine();
        SetStandardPalette();
        SetView(Columns, Rows, -8, 8, -5, 5);
        TPointFunction& p = PntFunctions[1];
        p.kind = pkParametricCurve;
        p.visible = true;
        p.prmChar = QChar('t');
        // Stepping 0.002 from 0 to 9.998 gives 4999 steps, hence 5000 samples, the count the check
        // below requires to equal MaxLocusPoints.
        p.prmD = 0.002L;
        Compile(p.px, "4sin(3t)", 1);
        Compile(p.Py, "3sin(4t)", 1);
        SyncPointFunctionText(p, true);
        // pV is compiled from the text the sync call leaves in pV.TextType, so the sync must come
        // first.
        Compile(p.pV, p.pV.TextType, 1);
        Compile(p.prmLowStr, "0", KindExpression);
        Compile(p.PrmHighStr, "9.998", KindExpression);
        p.RcolorNo = 0xFF0000;
        p.DcolorNo = 0xFFFFFF; // no fill
        p.RWidth = 1;
        p.Lstyle = 1;
        // This first sampling fills LocusValue[1], which Draw relies on because it never samples
        // in its own loop.
        SampleLocus(*MainScale, 1, false);
        // Aborting instead of going on keeps a shorter curve from being timed as if it were the
        // full workload.
        if (MainScale->LocusValue[1].lastPointNo != MaxLocusPoints) {
            std::fprintf(stderr, "expected %d samples, got %d\n", MaxLocusPoints,
                         MainScale->LocusValue[1].lastPointNo);
            std::abort();
        }
    }
};

Setup& Document() {
    static Setup s;
    return s;
}

// Rate plus invert turns the iteration count into seconds per iteration, so the counter reads as
// time per redraw.
void PerRedraw(benchmark::State& state) {
    // Seconds per redraw, printed with its SI prefix (310u is 0.31 ms).
    state.counters["time_per_redraw"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void SampleColumns(benchmark::State& state) {
    Document();
    for (auto _ : state) SampleLocus(*MainScale, 1, false);
    PerRedraw(state);
}
BENCHMARK(SampleColumns)->Unit(benchmark::kMicrosecond);

// Times drawing alone from the samples made in Setup; SampleAndDraw below adds the sampling to
// each pass.
void Draw(benchmark::State& state) {
    Setup& d = Document();
    for (auto _ : state)
        DrawLocusEquation(*MainScale, d.graph.Canvas(), d.aimage.Canvas(), false, false);
    PerRedraw(state);
}
BENCHMARK(Draw)->Unit(benchmark::kMicrosecond);

void SampleAndDraw(benchmark::State& state) {
    Setup& d = Document();
    for (auto _ : state) {
        SampleLocus(*MainScale, 1, false);
        DrawLocusEquation(*MainScale, d.graph.Canvas(), d.aimage.Canvas(), false, false);
    }
    PerRedraw(state);
}
BENCHMARK(SampleAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace
