// The polyline buffer against the canvas it draws on: a 1280-point curve piece collected point
// by point and drawn on a graph layer and an after-image layer, beside the same polyline handed
// to both canvases directly. The buffer should add little to the canvases' own cost.
#include "render/polyline_buffer.h"
#include "platform/bitmap.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

std::vector<TPoint> Curve() {
    std::vector<TPoint> pts;
    for (int i = 0; i < 1280; ++i) pts.emplace_back(i, int(400 + 320 * std::sin(i * 0.02)));
    return pts;
}

void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

struct Layers {
    TBitmap graph{1280, 800};
    TBitmap trace{1280, 800};
    Layers() {
        for (TBitmap* b : {&graph, &trace}) {
            b->Canvas().Pen.Width = 3;
            b->Canvas().Pen.Color = 0x3060C0;
        }
    }
};

void BufferBothCanvases(benchmark::State& state) {
    EnsureApp();
    Layers l;
    const auto pts = Curve();
    for (auto _ : state) {
        PolyLineBuffer.Init(&l.graph.Canvas(), &l.trace.Canvas(), true, false, 1, 0, 0, 0);
        PolyLineBuffer.Moveto(pts[0].x(), pts[0].y());
        for (std::size_t i = 1; i < pts.size(); ++i) PolyLineBuffer.Lineto(pts[i].x(), pts[i].y());
        PolyLineBuffer.SendData();
    }
}
BENCHMARK(BufferBothCanvases)->Unit(benchmark::kMillisecond);

void CanvasPolylineBothCanvases(benchmark::State& state) {
    EnsureApp();
    Layers l;
    const auto pts = Curve();
    for (auto _ : state) {
        l.trace.Canvas().Polyline(pts);
        l.graph.Canvas().Polyline(pts);
    }
}
BENCHMARK(CanvasPolylineBothCanvases)->Unit(benchmark::kMillisecond);

} // namespace
