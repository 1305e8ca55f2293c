// Joining the pieces of a dense region boundary: hundreds of open pieces in every scan row.
#include "core/polyline_join.h"

#include <benchmark/benchmark.h>

namespace {

// k vertical strips, each with a left and a right boundary edge of one pixel per row, scanned
// over 400 rows: 2k pieces per row, 2k open polylines.
void DenseBoundary(benchmark::State& state) {
    const int strips = int(state.range(0));
    for (auto _ : state) {
        TconnectLines c;
        c.Init(nullptr, nullptr, false, false, false);
        for (int row = 0; row < 400; ++row) {
            for (int s = 0; s < strips; ++s) {
                const int left = 4 * s + ((row / 7) % 2), right = 4 * s + 2;
                c.Add({left, row}, {left, row + 1});
                c.Add({right, row + 1}, {right, row});
            }
            c.SortOut(row);
        }
        c.SortOut(1 << 20);
        benchmark::DoNotOptimize(c.FinishedLines().size());
        c.AllOut();
    }
    state.SetItemsProcessed(state.iterations() * 400);
    state.SetLabel("items = scan rows");
}
BENCHMARK(DenseBoundary)
    ->Arg(100)->Arg(400)->Arg(1600)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
