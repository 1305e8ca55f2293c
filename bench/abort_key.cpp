// Cost of AbortKeyDown, which the relation scans call once per pixel row: with no input
// pending it must stay well under a microsecond, the throttled pump included.
#include "core/input_queries.h"

#include "platform/input_state.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

static void BM_AbortKeyDown(benchmark::State& state) {
    InstallInputStateFilter();
    for (auto _ : state) benchmark::DoNotOptimize(AbortKeyDown());
    state.SetLabel("ns per call, pump every 50 ms included");
}
BENCHMARK(BM_AbortKeyDown);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
