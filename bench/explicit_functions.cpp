// Milliseconds per redraw of 20 explicit functions over a view of 1280 columns: sampling all of
// them and drawing them on the graph and after-image bitmaps, and sampling one changed function
// of the 20 (the others keep their samples).
#include "render/explicit_functions.h"
#include "bench/bench_setup.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "engine/compile_entry.h"
#include "engine/gauss_tables.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"
#include "platform/bitmap.h"
#include "render/change_tracking.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Columns = 1280;
constexpr int Rows = 800;

const char* const Texts[20] = {
    "x^2",        "1/x",       "tan(x)",      "sqrt(x)", "int(x)",    "sin(1/x)", "x^x",
    "a*sin(b*x)", "1/(x-a)",   "sqrt(9-x^2)", "x^3-a*x", "exp(-x^2)", "log(x)",   "abs(x)-1",
    "cos(x)+x/2", "x/(x^2+1)", "sin(x)/x",    "2^x",     "acos(x/3)", "c*x+1",
};

struct Setup {
    TBitmap graph{Columns + 1, Rows + 1};
    TBitmap aimage{Columns + 1, Rows + 1};
    Setup() {
        InitBenchEngine();
        SetStandardPalette();
        Parameters[1].value = 2;
        Parameters[2].value = 3;
        Parameters[3].value = 1;
        if (!MainScale) MainScale = new ScaleT;
        ScaleSubT& x = MainScale->x;
        x.Identity = QChar('x');
        x.VLow = 0;
        x.VHigh = Columns;
        x.SetArea(-8, 8);
        x.SetRatio();
        ScaleSubT& y = MainScale->y;
        y.Identity = QChar('y');
        y.VLow = 0;
        y.VHigh = Rows;
        y.SetArea(-5, 5);
        y.SetRatio();
        MainScale->SetXvalue();
        for (int i = 1; i <= MaxYfx; ++i) {
            TEquationFunction& f = YfxFunctions[i];
            f.equation.TextType = QString::fromUtf8(Texts[i - 1]);
            if (!CompileFormulaText(f.equation, -1)) {
                std::fprintf(stderr, "does not compile: %s\n", Texts[i - 1]);
                std::abort();
            }
            f.visible = true;
            f.Colorno = 0xFF0000;
            f.Lwidth = 1;
            f.Lstyle = 1;
        }
        DrawMode = 1;
    }
};

Setup& Document() {
    static Setup s;
    return s;
}

void ResampleAndDrawAll(benchmark::State& state) {
    Setup& d = Document();
    for (auto _ : state) {
        MarkNameRangeChanged(tk::y1, tk::y1 + MaxYfx - 1);
        GetYfxvalue(*MainScale);
        DrawYfxGraph(*MainScale, d.graph.Canvas(), d.aimage.Canvas(), false, false);
        ClearChangeFlags();
    }
    // Seconds per redraw, printed with its SI prefix (3.17m is 3.17 ms).
    state.counters["time_per_redraw"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ResampleAndDrawAll)->Unit(benchmark::kMillisecond);

// Sampling with n of the 20 functions changed: one changed function should cost about a
// twentieth of all twenty (plus the refinement of the others' domain edges).
void ResampleChanged(benchmark::State& state) {
    Document();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        MarkNameRangeChanged(tk::y1, static_cast<char16_t>(tk::y1 + n - 1));
        GetYfxvalue(*MainScale);
        ClearChangeFlags();
    }
}
BENCHMARK(ResampleChanged)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
