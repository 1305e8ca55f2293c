// Stroke and blit costs of the raster canvas: the renderer draws in mask mode and combines
// layers with SRCAND on every redraw, so those must cost about what copy mode costs.
#include "platform/bitmap.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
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

// The reference: the same polyline drawn by QPainter itself onto an RGB32 image in copy mode.
void QPainterPolyline1280(benchmark::State& state) {
    EnsureApp();
    QImage image(1280, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPolygon poly;
    for (const TPoint& p : Curve(1280, 1280, 800)) poly << p;
    QPainter painter(&image);
    QPen pen(QColor(0xC0, 0x60, 0x30));
    pen.setWidth(int(state.range(0)));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    for (auto _ : state) painter.drawPolyline(poly);
}
BENCHMARK(QPainterPolyline1280)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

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

// A whole 1280x800 layer drawn onto another with SRCAND or SRCCOPY; arg 1 = 0 for a layer that
// is mostly white (a drawing), 1 for one without any white pixel.
void LayerBlit(benchmark::State& state) {
    EnsureApp();
    TBitmap layer(1280, 800), target(1280, 800);
    if (state.range(1)) layer.Fill(0xE0F0F8);
    layer.Canvas().Ellipse(100, 100, 900, 700);
    target.Canvas().CopyMode = TCopyMode(state.range(0));
    for (auto _ : state) target.Canvas().Draw(0, 0, layer);
    state.SetLabel(std::string(state.range(0) == SRCAND ? "SRCAND" : "SRCCOPY") +
                   (state.range(1) ? " dense" : ""));
}
BENCHMARK(LayerBlit)->ArgsProduct({{SRCAND, SRCCOPY}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
