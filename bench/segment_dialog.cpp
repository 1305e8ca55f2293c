// A keystroke in the connected-figure dialog's vertex box stores the figure and redraws the
// graph. Measured on a document of 9 relations at the largest view (2500 x 1600), beside one
// full redraw of the same document. Reported per keystroke and per redraw.
#include "dialogs/segment_dialog.h"
#include "app/module_order.h"
#include "bench_setup.h"
#include "core/layer_images.h"
#include "core/template_records.h"
#include "render/change_tracking.h"
#include "render/segment_list.h"
#include "render/set_scales.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int A = 8, B = 9, C = 10;

const char* const kRelations[MaxCfn] = {
    "x^2+y^2<4",     "y>sin(x)",        "x*y=1",          "y<x^2-3",     "(x-1)^2+y^2=9",
    "abs(x)+abs(y)<2", "y=cos(2x)+x/4", "x^2/9+y^2/4=1", "y>=abs(x-2)-3",
};

void Setup() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static bool done = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        new QApplication(argc, argv);
        InitializeModules();
        InitBenchEngine();
        SetView(2500, 1600, -12.5, 12.5, -8, 8);
        for (int i = 0; i <= LastLayer; ++i) LImage[i].SetSize(2501, 1601);
        for (int n = 1; n <= MaxCfn; ++n)
            CfnFunctions[n] = Relation(kRelations[n - 1], DefaultEquation);
        const std::pair<int, const char*> points[] = {{A, "(1,1)"}, {B, "(4,2)"}, {C, "(2,5)"}};
        for (const auto& [n, text] : points) {
            TPointFunction& p = PntFunctions[n];
            p = DefaultPoint;
            p.kind = pkPoint;
            p.EquationDimension = 2;
            Compile(p.pV, QString::fromLatin1(text), n);
        }
        Segments.AddItem();
        Tsegment s = Segments.SItem(1);
        s.vertex[1] = A;
        s.vertex[2] = B;
        SegmentItems.Data[1] = s;
        MarkAllChanged();
        SetScales(*MainScale, LImage);
        OpenSegmentProperty(1, true);
        return true;
    }();
    (void)done;
}

// Each iteration types C and takes it back with the BS button: two keystrokes, two stores.
void VertexKeystroke(benchmark::State& state) {
    Setup();
    TSegProperty* d = OpenSegmentDialog();
    if (!d) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    for (auto _ : state) {
        d->Edit2->end(false);
        d->Edit2->insert(QStringLiteral("C"));
        d->SpeedButton1->click();
    }
    state.counters["per_keystroke"] = benchmark::Counter(
        2.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(VertexKeystroke)->Unit(benchmark::kMillisecond);

void FullRedraw(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        MarkAllChanged();
        SetScales(*MainScale, LImage);
        benchmark::DoNotOptimize(LImage[0].Image().constBits());
    }
    state.counters["per_redraw"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FullRedraw)->Unit(benchmark::kMillisecond);

} // namespace
