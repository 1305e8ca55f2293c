// The fixed cost of one redraw: SetScales of an empty document at a common and at the largest
// graph size, with nothing changed and with everything changed (the after-image and relation
// layers rebuilt as after a view change). Reported per redraw.
#include "coords/scale.h"
#include "core/layer_images.h"
#include "platform/bitmap.h"
#include "render/change_tracking.h"
#include "render/set_scales.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void SetScalesEmpty(benchmark::State& state, bool allChanged) {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    static ScaleT S;
    S.x.VLow = S.y.VLow = 0;
    S.x.VHigh = w - 1;
    S.y.VHigh = h - 1;
    for (int i = 0; i <= LastLayer; ++i) LImage[i].SetSize(w, h);
    ClearChangeFlags();
    for (auto _ : state) {
        if (allChanged) MarkAllChanged();
        SetScales(S, LImage);
        benchmark::DoNotOptimize(LImage[0].Image().constBits());
    }
    state.counters["per_redraw"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(SetScalesEmpty, unchanged, false)
    ->Args({1280, 800})
    ->Args({2501, 1601})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SetScalesEmpty, all_changed, true)
    ->Args({1280, 800})
    ->Args({2501, 1601})
    ->Unit(benchmark::kMicrosecond);

} // namespace
