// The coordinate frame of a 1280x800 view: axes with grid lines and tick labels, and the polar
// grid near its pole and far from it. The frame is drawn on every redraw, so it should cost well
// under a millisecond, and a far pole should cost no more than a near one.
#include "coords/scale.h"
#include "core/document_options.h"
#include "core/palette.h"
#include "platform/bitmap.h"
#include "render/axes.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

struct Frame {
    TBitmap image{1280, 800};
    ScaleT scale;
    Frame(Extended lx, Extended hx, Extended ly, Extended hy) {
        EnsureApp();
        SelectColorScheme(0);
        SetStandardPalette();
        scale.x.Identity = QChar('x');
        scale.y.Identity = QChar('y');
        scale.x.Letter = scale.x.Sletter = QStringLiteral("x");
        scale.y.Letter = scale.y.Sletter = QStringLiteral("y");
        scale.x.VHigh = 1280;
        scale.y.VHigh = 800;
        scale.x.SetArea(lx, hx);
        scale.y.SetArea(ly, hy);
        scale.x.SetRatio();
        scale.y.SetRatio();
    }
    void Draw(benchmark::State& state) {
        for (auto _ : state) {
            image.Fill(clWhite);
            SetAxes(scale, image.Canvas());
        }
    }
};

void AxesGridLabels(benchmark::State& state) {
    AxisType = 0;
    Frame f(-16, 16, -10, 10);
    f.Draw(state);
}

void PolarNearPole(benchmark::State& state) {
    AxisType = 1;
    Frame f(-16, 16, -10, 10);
    f.Draw(state);
    AxisType = 0;
}

void PolarFarFromPole(benchmark::State& state) {
    AxisType = 1;
    Frame f(1E6, 1E6 + 32, 1E6, 1E6 + 20);
    f.Draw(state);
    AxisType = 0;
}

} // namespace

BENCHMARK(AxesGridLabels)->Unit(benchmark::kMicrosecond);
BENCHMARK(PolarNearPole)->Unit(benchmark::kMicrosecond);
BENCHMARK(PolarFarFromPole)->Unit(benchmark::kMicrosecond);
