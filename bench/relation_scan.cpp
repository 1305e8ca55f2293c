// Milliseconds per relation (the Time column) drawn by the general scan (sign grid and contour
// tracing) at the default scan width, at 1280 x 800 and at the largest view, 2501 x 1601, and on
// the node grid of 1280 x 800 alone. Then at
// 1280 x 800 every pass of a relation with its region hatched, beside the same relation drawn as a
// curve: the region pass, the region image and the hatch should add at most half the cost of the
// curve. Last, each fast path of the condition pass beside the general scan on the same relation
// at 1280 x 800.
#include "render/relation_scan.h"
#include "bench/bench_setup.h"
#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/start_globals.h"
#include "engine/gauss_tables.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "engine/token_table.h"
#include "platform/bitmap.h"
#include "platform/heap_reuse.h"
#include "render/relation_drawing.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The condition pass of the relation's one condition onto a bitmap of the view.
void BM_RelationScan(benchmark::State& state, const char* text) {
    InitBenchEngine();
    if (!MainScale) MainScale = new ScaleT;
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    // The same world window at both sizes (-8..8 across, equal scales).
    SetAxis(MainScale->x, 'x', w - 1, -8, 8);
    SetAxis(MainScale->y, 'y', h - 1, -8.0L * h / w, 8.0L * h / w);
    MainScale->SetXvalue();
    ScanWidth = state.range(2);
    const TEquationFunction E = Relation(text);
    TBitmap picture(w, h);
    TNullCanvas after;
    TPlotPixels marks;
    for (auto _ : state) {
        picture.Fill(0xFFFFFF);
        marks.Reset(w - 1, h - 1);
        DrawCfnGraphsub(*MainScale, picture.Canvas(), after, E, E.subequations[0], false, false,
                        marks, 1, true);
    }
}

// Medians of five runs, as the peer's figures are medians: one run moves with the machine's load.
// The third argument is the scan width. 320 x 200 at width 1 evaluates the same nodes as
// 1280 x 800 at width 4 but traces the zero line between the nodes only, as the peer does on its
// node grid: the difference is what tracing at pixel resolution costs.
BENCHMARK_CAPTURE(BM_RelationScan, circle, "x^2+y^2=4")
    ->Args({1280, 800, 4})
    ->Args({2501, 1601, 4})
    ->Args({320, 200, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_RelationScan, sin_xy, "sin(x*y)=0.2")
    ->Args({1280, 800, 4})
    ->Args({2501, 1601, 4})
    ->Args({320, 200, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The engine's tables and a view of 1280 x 800 pixels showing -8..8 by -5..5, scan width 4.
void View1280x800() {
    InitBenchEngine();
    if (!MainScale) MainScale = new ScaleT;
    SetAxis(MainScale->x, 'x', 1279, -8, 8);
    SetAxis(MainScale->y, 'y', 799, -5, 5);
    MainScale->SetXvalue();
    ScanWidth = 4;
}

// Every pass of the relation onto a bitmap of the view, as the screen draws it, with falling
// diagonals and a dashed border.
void BM_RelationRegion(benchmark::State& state, const char* text) {
    View1280x800();
    TEquationFunction E = Relation(text);
    E.HptnNo = 3;
    E.BdrNo = 4;
    TBitmap picture(1280, 800);
    TNullCanvas after;
    Tcfnimage image;
    for (auto _ : state) {
        picture.Fill(0xFFFFFF);
        DrawCfnGraphsubPlus(*MainScale, picture.Canvas(), after, image, E, false, false, false);
    }
}

BENCHMARK_CAPTURE(BM_RelationRegion, parabola_curve, "y=x^2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RelationRegion, parabola_region, "y>x^2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RelationRegion, circle_curve, "x^2+y^2=4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RelationRegion, disk_region, "x^2+y^2<4")->Unit(benchmark::kMillisecond);

// The condition pass of one relation by a fast path (argument 1) or by the general scan
// (argument 0), which gets the relation with Autocalc off, and a relation solved for y as
// "0+..." so that it is not recognised as such. Polynomials that are no conics take the general
// scan whatever Autocalc says (interpolating every pixel from the node samples was slower than
// the general scan); their entries show what the classification adds.
void BM_RelationPath(benchmark::State& state, const char* text) {
    View1280x800();
    const bool fast = state.range(0) != 0;
    TEquationFunction E = Relation(fast ? text : ("0+" + std::string(text)).c_str());
    E.Autocalc = fast;
    TBitmap picture(1280, 800);
    TNullCanvas after;
    TPlotPixels marks;
    for (auto _ : state) {
        picture.Fill(0xFFFFFF);
        marks.Reset(1279, 799);
        DrawCfnGraphsub(*MainScale, picture.Canvas(), after, E, E.subequations[0], false, false,
                        marks, 1, true);
    }
    state.SetLabel(fast ? "fast path" : "general scan");
}

#define RELATION_PATH(name, text)                                                                  \
    BENCHMARK_CAPTURE(BM_RelationPath, name, text)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)

RELATION_PATH(solved_y_curve, "y=x^2/4");
RELATION_PATH(solved_y_region, "y>sin(x)+x^2/8");
RELATION_PATH(polynomial_curve, "x^4+y^4=16");
RELATION_PATH(polynomial_long, "x^6-3x^4·y+2x^2·y^3-y^5+x·y-1=0");
RELATION_PATH(conic_circle, "x^2+y^2=4");
RELATION_PATH(conic_region, "x^2+y^2<4");
RELATION_PATH(conic_hyperbola, "x·y=1");

} // namespace

int main(int argc, char** argv) {
    KeepLargeBlocksInHeap(); // as the program's main() does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
