// Stroke and blit costs of the raster canvas: the renderer draws in mask mode and combines
// layers with SRCAND on every redraw, so those must cost about what copy mode costs.
#include "platform/bitmap.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

std::vector<TPoint> Curve(int n, int w, int h) {
    std::vector<TPoint> pts;
    for (int i = 0; i < n; ++i)
        pts.emplace_back(i * w / n, int(h / 2 + h * 0.4 * std::sin(i * 0.02)));
    return pts;
}

void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// A 1280-point polyline over a 1280x800 layer; arg 0 = pen width, arg 1 = pen mode.
void Polyline1280(benchmark::State& state) {
    EnsureApp();
    TBitmap b(1280, 800);
    const auto pts = Curve(1280, 1280, 800);
    b.Canvas().Pen.Width = int(state.range(0));
    b.Canvas().Pen.Mode = TPenMode(state.range(1));
    b.Canvas().Pen.Color = 0x3060C0;
    for (auto _ : state) b.Canvas().Polyline(pts);
    state.SetLabel(state.range(1) == pmCopy ? "copy" : state.range(1) == pmMask ? "mask" : "xor");
}
BENCHMARK(Polyline1280)
    ->ArgsProduct({{1, 3}, {pmCopy, pmMask, pmXor}})
    ->Unit(benchmark::kMillisecond);

// 2000 long lines on a 2500x1600 bitmap; reports lines per second.
void Lines2500(benchmark::State& state) {
    EnsureApp();
    TBitmap b(2500, 1600);
    b.Canvas().Pen.Width = int(state.range(0));
    b.Canvas().Pen.Mode = TPenMode(state.range(1));
    for (auto _ : state)
        for (int i = 0; i < 2000; ++i) {
            b.Canvas().MoveTo((i * 37) % 2500, 0);
            b.Canvas().LineTo((i * 91) % 2500, 1599);
        }
    state.SetItemsProcessed(state.iterations() * 2000);
    state.SetLabel(state.range(1) == pmCopy ? "copy" : state.range(1) == pmMask ? "mask" : "xor");
}
BENCHMARK(Lines2500)->ArgsProduct({{1, 3}, {pmCopy, pmMask, pmXor}})->Unit(benchmark::kMillisecond);

// Polylines of 2500 points across a 2500x1600 bitmap; reports polylines per second.
void Polylines2500(benchmark::State& state) {
    EnsureApp();
    TBitmap b(2500, 1600);
    const auto pts = Curve(2500, 2500, 1600);
    b.Canvas().Pen.Width = int(state.range(0));
    b.Canvas().Pen.Mode = TPenMode(state.range(1));
    for (auto _ : state) b.Canvas().Polyline(pts);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(1) == pmCopy ? "copy" : state.range(1) == pmMask ? "mask" : "xor");
}
BENCHMARK(Polylines2500)
    ->ArgsProduct({{1, 3}, {pmCopy, pmMask, pmXor}})
    ->Unit(benchmark::kMillisecond);

// A whole 1280x800 layer drawn onto another with SRCAND or SRCCOPY.
void LayerBlit(benchmark::State& state) {
    EnsureApp();
    TBitmap layer(1280, 800), target(1280, 800);
    layer.Canvas().Ellipse(100, 100, 900, 700);
    target.Canvas().CopyMode = TCopyMode(state.range(0));
    for (auto _ : state) target.Canvas().Draw(0, 0, layer);
    state.SetLabel(state.range(0) == SRCAND ? "SRCAND" : "SRCCOPY");
}
BENCHMARK(LayerBlit)->Arg(SRCAND)->Arg(SRCCOPY)->Unit(benchmark::kMillisecond);

} // namespace
