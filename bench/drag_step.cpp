// One drag step through the graph window's pointer handler at 1280 x 800 and 2500 x 1600 on the teacher's
// project: a free point, the point P that two relations use, the point V bound to the circle
// x^2+y^2=d^2, and a connected figure of ten vertices. Each step moves the pointer between two
// places, so that each one commits and redraws. Reported per step: the whole step, and the
// window's own work outside SetScales (revision, number texts, compiles, row texts, feedback).
#include "app/module_order.h"
#include "core/graph_window_services.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/paint_box.h"
#include "platform/heap_reuse.h"
#include "tests/fixtures/classroom_project.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>

namespace {

using Clock = std::chrono::steady_clock;

TGraphAreaForm& Form() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        KeepLargeBlocksInHeap();
        return new QApplication(argc, argv);
    }();
    static TGraphAreaForm* form = [] {
        (void)app;
        InitializeModules();
        return new TGraphAreaForm;
    }();
    return *form;
}

// Where SetScales starts (its first question to the after-image ring) and ends (the repaint).
TRedrawDrawers Real;
Clock::time_point RedrawStart;
double InRedraw = 0; // seconds
bool Started = false;

bool TimedBpntEmpty() {
    if (!Started) {
        RedrawStart = Clock::now();
        Started = true;
    }
    return Real.BpntEmpty();
}

constexpr int Ring = 12; // slots 12..21 form the ten-vertex figure

void Prepare(int width, int height) {
    TGraphAreaForm& form = Form();
    classroom::Build(width, height);
    PntFunctions[classroom::KeptV].canDrag = true;
    for (int i = 0; i < 10; ++i) {
        const Extended a = 2 * std::numbers::pi_v<Extended> * i / 10;
        classroom::Point(Ring + i, QString::number(double(5 + std::cos(a))),
                         QString::number(double(-3 + std::sin(a))), true);
    }
    const int figure =
        classroom::Figure(stPolygon, {12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, 0xFFFFFF);
    Segments.PItem->Data[figure].canDrag = true;
    classroom::MarkEverything();
    for (int i = 1; i <= MaxPoints; ++i) IncludeToken(ChangedNames, PointTokenCodes[i]);
    form.Layout().GResize();
    SetScales(*MainScale, LImage);
    Real = RedrawDrawers;
    RedrawDrawers.BpntEmpty = &TimedBpntEmpty;
    GraphAreaForm().Repaint = [&form] {
        form.GPaintPaint();
        form.Area().GPaint->repaint();
        InRedraw += std::chrono::duration<double>(Clock::now() - RedrawStart).count();
        Started = false;
    };
}

QPoint Pixel(Extended x, Extended y) {
    return QPoint(MainScale->x.WtoV(x), MainScale->y.WtoV(y));
}

void Send(TGraphAreaForm& form, QEvent::Type type, QPoint p, Qt::MouseButton button,
          Qt::MouseButtons held) {
    QMouseEvent e(type, p, form.Area().GPaint->mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(form.Area().GPaint, &e);
}

// Picks the object at world (x, y) and drags it by (dx, dy) and back, one step per iteration.
void DragStep(benchmark::State& state, Extended x, Extended y, Extended dx, Extended dy) {
    TGraphAreaForm& form = Form();
    Prepare(int(state.range(0)), int(state.range(1)));
    const QPoint from = Pixel(x, y);
    const QPoint to = Pixel(x + dx, y + dy);
    Send(form, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    if (form.Pick().Ymode != 1) state.SkipWithError("nothing to drag there");
    Send(form, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    InRedraw = 0;
    double total = 0;
    bool there = false;
    for (auto _ : state) {
        there = !there;
        const Clock::time_point t0 = Clock::now();
        Send(form, QEvent::MouseMove, there ? to : from, Qt::NoButton, Qt::LeftButton);
        total += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    Send(form, QEvent::MouseButtonRelease, there ? to : from, Qt::LeftButton, Qt::NoButton);
    const double n = double(state.iterations());
    state.counters["step_ms"] = total * 1000 / n;
    state.counters["SetScales_ms"] = InRedraw * 1000 / n;
    state.counters["window_ms"] = (total - InRedraw) * 1000 / n;
    GraphAreaForm().Repaint = [&form] {
        form.GPaintPaint();
        form.Area().GPaint->repaint();
    };
    classroom::Clear();
}

BENCHMARK_CAPTURE(DragStep, free_point, -6, 3, 0.3L, 0.2L)
    ->Args({1280, 800})->Args({2500, 1600})
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(DragStep, point_used_by_relations, -4, -2, 0.3L, 0.2L)
    ->Args({1280, 800})->Args({2500, 1600})
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(DragStep, point_bound_to_circle, 3, 0, -0.3L, 0.5L)
    ->Args({1280, 800})->Args({2500, 1600})
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(DragStep, ten_vertex_figure, 5, -2, 0.3L, 0.2L)
    ->Args({1280, 800})->Args({2500, 1600})
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
