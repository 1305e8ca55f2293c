// The graph window at the largest view (2501 x 1601 pixels): one paint of layer 0 into the
// drawing area's screen image, plain and inverted, and one GResize to a new view size (the
// drawing area, the window and the twelve layer bitmaps made anew) or to the same size. Reported
// per paint and per resize.
#include "app/module_order.h"
#include "coords/scale.h"
#include "core/document_options.h"
#include "core/layer_images.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/paint_box.h"
#include "platform/heap_reuse.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace {

TGraphAreaForm& Form() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        KeepLargeBlocksInHeap(); // as main() does
        return new QApplication(argc, argv);
    }();
    static TGraphAreaForm* form = [] {
        (void)app;
        InitializeModules();
        auto* f = new TGraphAreaForm;
        MainScale->x.VHigh = 2500;
        MainScale->y.VHigh = 1600;
        f->Layout().GResize();
        return f;
    }();
    return *form;
}

void Paint(benchmark::State& state, bool inverted) {
    TGraphAreaForm& form = Form();
    InvertDisplay = inverted;
    LImage[0].Fill(0x336699);
    for (auto _ : state) {
        form.GPaintPaint();
        benchmark::DoNotOptimize(form.Area().GPaint->ScreenImage().constBits());
    }
    InvertDisplay = false;
    state.counters["per_paint"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(Paint, plain, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Paint, inverted, true)->Unit(benchmark::kMicrosecond);

// The floor of a paint on this machine: one memcpy of the same number of bytes.
void CopyFloor(benchmark::State& state) {
    QImage from(2501, 1601, QImage::Format_RGB32);
    QImage to(2501, 1601, QImage::Format_RGB32);
    from.fill(0x336699);
    to.fill(0);
    for (auto _ : state) {
        std::memcpy(to.bits(), from.constBits(), std::size_t(from.sizeInBytes()));
        benchmark::DoNotOptimize(to.constBits());
    }
}
BENCHMARK(CopyFloor)->Unit(benchmark::kMicrosecond);

// A new size each time, or the same size again (the layout alone, the bitmaps kept).
void Resize(benchmark::State& state, bool newSize) {
    TGraphAreaForm& form = Form();
    bool narrow = false;
    for (auto _ : state) {
        narrow = newSize && !narrow;
        MainScale->x.VHigh = narrow ? 2499 : 2500;
        form.Layout().GResize();
        benchmark::DoNotOptimize(LImage[0].Image().constBits());
    }
    state.counters["per_resize"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(Resize, new_size, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resize, same_size, false)->Unit(benchmark::kMillisecond);

} // namespace
