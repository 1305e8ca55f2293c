// Replay cost of a recording of 10,000 canvas calls.
#include "platform/bitmap.h"
#include "platform/metafile.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void Replay10000(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    TMetafile mf;
    TMetafileCanvas rec(mf);
    for (int i = 0; i < 10000; ++i) {
        rec.Pen.Color = TColor(i * 2654435761u) & 0xFFFFFF;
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
    for (auto _ : state) mf.Replay(target.Canvas(), int(state.range(0)));
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(Replay10000)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
