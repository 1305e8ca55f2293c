// One undo of the teacher's project (the fixture of the whole-picture test), with the graph
// window and the data panel made offscreen: the snapshot read back into the document
// (ParseProjectText, every formula compiled) and every panel rebuilt (RefreshAllPanels: rows,
// panel arrangement, palette, view and background). The redraw that ends the refresh is left
// out in the first row (the redraw benchmark measures it) and kept in the second.
#include "tests/fixtures/classroom_project.h"

#include "bench_windows.h"
#include "coords/renderer_hooks.h"
#include "datapanel/project_lifecycle.h"
#include "document/project_reader.h"
#include "document/project_writer.h"

#include <benchmark/benchmark.h>

namespace {

void UndoStep(benchmark::State& state, bool redraw) {
    StartWindows();
    classroom::Build(1280, 800);
    TstringData snapshot;
    BuildProjectText(snapshot);
    const auto realRedraw = RenderHooks.Redraw;
    if (!redraw) RenderHooks.Redraw = [](ScaleT&, TLImage&) {};
    for (auto _ : state) {
        ParseProjectText(snapshot);
        RefreshAllPanels(false);
        benchmark::DoNotOptimize(YfxFunctions[1].equation.ExecType.data());
    }
    RenderHooks.Redraw = realRedraw;
    classroom::Clear();
}

BENCHMARK_CAPTURE(UndoStep, without_redraw, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(UndoStep, with_redraw, true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
