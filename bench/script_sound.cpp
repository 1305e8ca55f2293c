// Script commands over larger data: one second of a 440 Hz tone synthesised through the column
// evaluator (a function of the parameter alone) and through one evaluation per sample (the same
// function also reading x), and SortColumn over 1000 rows of the data table. Reported per
// command.
#include "bench_setup.h"

#include "core/data_table.h"
#include "core/document_reset.h"
#include "core/sound.h"
#include "platform/sound_out.h"
#include "script/macro_compile.h"
#include "script/macro_interpreter.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void Setup() {
    static bool done = [] {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        UseSilentSound(true);
        InitBenchEngine();
        ClearAllObjects();
        ResetParameters();
        SetView(1280, 800, -10, 10, -6.25L, 6.25L);
        return true;
    }();
    (void)done;
}

void RunScript(benchmark::State& state, const QStringList& script) {
    Setup();
    if (!CompileMacroText(script)) {
        state.SkipWithError("the script does not compile");
        return;
    }
    for (auto _ : state) {
        RunMacroSub(0);
        benchmark::DoNotOptimize(Sound.RIFFData.data_size);
    }
}

void ToneColumns(benchmark::State& state) {
    RunScript(state, {"#// tone", "#PlayAfter(t, 0, 1, sin(2764.601535*t))"});
}
BENCHMARK(ToneColumns)->Unit(benchmark::kMillisecond);

void ToneScalar(benchmark::State& state) {
    RunScript(state, {"#// tone", "#x := 0", "#PlayAfter(t, 0, 1, sin(2764.601535*t) + 0*x)"});
}
BENCHMARK(ToneScalar)->Unit(benchmark::kMillisecond);

void SortColumn1000(benchmark::State& state) {
    Setup();
    RowNo = 1000;
    ColumnNo = 10;
    ResizeDataTable();
    if (!CompileMacroText({"#// sort", "#SortColumn(1)"})) {
        state.SkipWithError("the script does not compile");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int row = 1; row <= RowNo; ++row)
            SetCell(row, 1, RealValue((row * 7919) % 1000), QString());
        state.ResumeTiming();
        RunMacroSub(0);
    }
}
BENCHMARK(SortColumn1000)->Unit(benchmark::kMillisecond);

} // namespace
