// Replay cost of a recording of 10,000 canvas calls, and the player's cost for an EMF of a graph
// as the exporter writes it, played at a common view size.
#include "platform/bitmap.h"
#include "platform/metafile.h"
#include "platform/metafile_player.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// The function-local static makes the application on the first call and keeps it for every later
// benchmark in the process.
void StartQt() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// Records 10,000 calls outside the timed loop, cycling through lines, polylines, rectangles and
// ellipses by i % 4, so only the replay is measured.
void Replay10000(benchmark::State& state) {
    StartQt();
    TMetafile mf;
    TMetafileCanvas rec(mf);
    for (int i = 0; i < 10000; ++i) {
        // The product wraps in unsigned arithmetic and the mask keeps its low 24 bits, so the pen
        // colour changes with each call.
        rec.Pen.Color = TColor(i * 2654435761u) & 0xFFFFFF;
        // Odd calls use the mask mode and even ones copy, so replay handles both pen modes.
        rec.Pen.Mode = i % 2 ? pmMask : pmCopy;
        switch (i % 4) {
        case 0: rec.MoveTo(i % 1280, 0), rec.LineTo((i * 7) % 1280, 799); break;
        case 1: {
            const TPoint pts[] = {{i % 1200, 100}, {i % 1200 + 40, 140}, {i % 1200 + 80, 90}};
            rec.Polyline(pts);
            break;
        }
        case 2: rec.Rectangle(i % 1200, i % 700, i % 1200 + 30, i % 700 + 20); break;
        default: rec.Ellipse(i % 1200, i % 700, i % 1200 + 25, i % 700 + 25); break;
        }
    }
    TBitmap target(1280, 800);
    // The second argument comes from range(0), which Arg(1) below sets to 1.
    for (auto _ : state) mf.Replay(target.Canvas(), int(state.range(0)));
    // Items are the recorded calls, so the reported rate is canvas calls per second.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(Replay10000)->Arg(1)->Unit(benchmark::kMillisecond);

// A graph of 640 x 400 pixels recorded at the clipboard export's magnification 4, as the
// exporter draws it: grid, axes with labels, two curves, a hatched region, points with labels
// and a sticker's bitmap.
QByteArray GraphEmf() {
    // With m = 4 the recording is 2560 by 1600, and every view length below is multiplied by m.
    constexpr int m = 4, w = 640 * m, h = 400 * m;
    TMetafile mf;
    mf.Width = w;
    mf.Height = h;
    TMetafileCanvas c(mf);
    c.Pen.Color = 0xFFC0C0;
    c.Pen.Width = m;
    // A grid line every 40 view pixels: 16 vertical and 10 horizontal lines at this size.
    for (int x = 0; x < w; x += 40 * m) c.MoveTo(x, 0), c.LineTo(x, h);
    for (int y = 0; y < h; y += 40 * m) c.MoveTo(0, y), c.LineTo(w, y);
    c.Pen.Color = clBlack;
    c.MoveTo(0, h / 2), c.LineTo(w, h / 2);
    c.MoveTo(w / 2, 0), c.LineTo(w / 2, h);
    c.Brush.Style = bsClear;
    c.Font.Height = -12 * m;
    // One label every 80 view pixels: x = 0, 320, ..., 2240 gives x / m / 40 − 8 = −8, −6, ..., 6.
    for (int x = 0; x < w; x += 80 * m) c.TextOut(x + 2 * m, h / 2 + 2 * m, QString::number(x / m / 40 - 8));
    for (const TColor colour : {TColor(0xFF0000), TColor(0x008000)}) {
        std::vector<TPoint> curve;
        for (int x = 0; x <= w; x += m)
            curve.push_back({x, int(h / 2 - std::lround(120 * m * std::sin(x / (colour == 0xFF0000 ? 60.0 : 90.0) / m)))});
        c.Pen.Color = colour;
        c.Pen.Width = 2 * m;
        c.Polyline(curve);
    }
    c.Pen.Width = m;
    c.Pen.Color = 0x800080;
    c.Brush.Style = bsFDiagonal;
    c.Brush.Color = 0x800080;
    const TPoint region[] = {{w / 2, h}, {w, h / 4}, {w, h}};
    c.Polygon(region);
    c.Brush.Style = bsSolid;
    c.Brush.Color = 0x0000FF;
    c.Pen.Color = 0x0000FF;
    for (int i = 0; i < 12; ++i) {
        const int x = (40 + 50 * i) * m, y = (80 + 20 * (i % 5)) * m;
        c.Ellipse(x - 3 * m, y - 3 * m, x + 3 * m, y + 3 * m);
        // The brush is cleared for the label and made solid again so the next dot is filled.
        c.Brush.Style = bsClear;
        c.TextOut(x + 4 * m, y - 16 * m, QStringLiteral("P%1").arg(i));
        c.Brush.Style = bsSolid;
    }
    TBitmap sticker(60 * m, 24 * m);
    sticker.Fill(0xA0E0FF);
    c.Draw(20 * m, 360 * m, sticker);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("graph.emf"));
    mf.SaveEmf(path, 128 * m);
    QFile f(path);
    // The file is read before returning because the temporary directory is removed when dir goes
    // out of scope; an unreadable file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void PlayGraphEmf(benchmark::State& state) {
    StartQt();
    const QByteArray emf = GraphEmf();
    // The playing size comes from Args, here 1280 by 800.
    const QSize size(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        const QImage picture = PlayMetafileBytes(emf, nullptr, size);
        if (picture.isNull()) state.SkipWithError("the EMF did not play");
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(PlayGraphEmf)->Args({1280, 800})->Unit(benchmark::kMillisecond);

} // namespace
