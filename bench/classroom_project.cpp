// The redraw of a teacher's project (the fixture of the whole-picture test), per redraw: a drag
// step of the free point P that the kept points T and U and the triangle follow, a step of
// parameter a, and a full redraw with every cache invalid as after a zoom, at 1280 x 800 and at
// 2500 x 1600, also after a trail of 3000 drag steps that the redraw replays. Each row also
// reports the milliseconds per redraw spent in each drawer of the redraw table (inclusive of
// what that drawer calls), so that a slow row shows where its time goes.
#include "tests/fixtures/classroom_project.h"

#include "render/after_image_ring.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// The real drawers, called by the timing shims put in their place.
TRedrawDrawers Real;
std::array<double, 21> Spent{}; // seconds per drawer

struct Stopwatch {
    explicit Stopwatch(int i) : slot(i) {}
    ~Stopwatch() { Spent[std::size_t(slot)] += std::chrono::duration<double>(Clock::now() - start).count(); }
    int slot;
    Clock::time_point start = Clock::now();
};

template <int I, auto Field, typename F>
struct Timed;
template <int I, auto Field, typename R, typename... A>
struct Timed<I, Field, R (*)(A...)> {
    static R Call(A... a) {
        const Stopwatch w(I);
        return (Real.*Field)(std::forward<A>(a)...);
    }
};

#define TIMED(i, name) {#name, [](TRedrawDrawers& d) { d.name = &Timed<i, &TRedrawDrawers::name, decltype(d.name)>::Call; }}

struct Shim {
    const char* name;
    void (*install)(TRedrawDrawers&);
};
const Shim Shims[] = {
    TIMED(0, SetAxes), TIMED(1, SetVIline), TIMED(2, SetBpntValue), TIMED(3, DrawBPnt),
    TIMED(4, BpntEmpty), TIMED(5, GetPntValue), TIMED(6, SegmentsSetPvalue),
    TIMED(7, SegmentsShowAll), TIMED(8, DrawLocus), TIMED(9, GetYfxvalue),
    TIMED(10, getLocusValue), TIMED(11, DrawLocusEquation), TIMED(12, DrawYfxGraph),
    TIMED(13, DrawPntGraph), TIMED(14, DrawPntGraph2), TIMED(15, DrawCfnGraph),
    TIMED(16, printCfnGraph), TIMED(17, DrawCfnGraphsubPlus),
};
#undef TIMED

void StartApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// The project at w x h, drawn once, with every drawer of the table timed.
void Prepare(int w, int h) {
    StartApp();
    classroom::Build(w, h);
    SetScales(*MainScale, LImage);
    Real = RedrawDrawers;
    for (const Shim& s : Shims) s.install(RedrawDrawers);
    Spent.fill(0);
}

void Report(benchmark::State& state) {
    const double n = double(state.iterations());
    for (std::size_t i = 0; i < std::size(Shims); ++i)
        if (Spent[i] * 1000 / n >= 0.05)
            state.counters[std::string(Shims[i].name) + "_ms"] = Spent[i] * 1000 / n;
    classroom::Clear();
}

void DragStep(benchmark::State& state) {
    Prepare(int(state.range(0)), int(state.range(1)));
    bool there = false;
    for (auto _ : state) {
        there = !there;
        classroom::DragTo(there ? -4.1L : -4, there ? -2.05L : -2);
        SetScales(*MainScale, LImage);
        benchmark::DoNotOptimize(LImage[0].Image().constBits());
    }
    Report(state);
}

void ParameterStep(benchmark::State& state) {
    Prepare(int(state.range(0)), int(state.range(1)));
    bool up = false;
    for (auto _ : state) {
        up = !up;
        classroom::StepA(up ? 0.1L : -0.1L);
        SetScales(*MainScale, LImage);
        benchmark::DoNotOptimize(LImage[0].Image().constBits());
    }
    Report(state);
}

// A zoom in or out by 1 %, in turns: the view changes and nothing drawn before is of use.
void ZoomStep(bool& in) {
    in = !in;
    const Extended k = in ? 0.99L : 1.01L;
    MainScale->SetArea(LImage, -8 * k, -5 * k, 8 * k, 5 * k, false);
    SetScales(*MainScale, LImage);
    benchmark::DoNotOptimize(LImage[0].Image().constBits());
}

// The full redraw of a zoom. The after-image layer is rebuilt from its history, which every
// redraw of a value change adds to; each zoom starts from the same history: none, or the trail
// of 20 drag steps of P (third argument).
void FullRedraw(benchmark::State& state) {
    Prepare(int(state.range(0)), int(state.range(1)));
    bool in = false;
    for (auto _ : state) {
        state.PauseTiming();
        const auto spent = Spent;
        ClrAImage(*MainScale, LImage, false);
        for (int i = 0; i < state.range(2); ++i) {
            classroom::DragTo(-4 + i * 0.05L, -2 - i * 0.05L);
            SetScales(*MainScale, LImage);
        }
        Spent = spent;
        state.ResumeTiming();
        ZoomStep(in);
    }
    Report(state);
}

// A zoom after a long trail: P is dragged 3000 steps across the view first (once; every zoom
// adds one more snapshot and the full ring drops its oldest, so each zoom replays as many), and
// the full redraw rebuilds the after-image layer from all of them. The fixture leaves the
// after-image colour lists as the process starts them, all 0, so every snapshot lists y6..y20
// as shown, as it does after functions that had left after-images lost their formulas.
void TrailRedraw(benchmark::State& state) {
    Prepare(int(state.range(0)), int(state.range(1)));
    SetScales(*MainScale, LImage);
    for (int i = 1; i <= state.range(2); ++i) {
        const Extended t = Extended(i) / Extended(state.range(2));
        classroom::DragTo(-7 + 14 * t, -2 + 2 * std::sin(20 * t));
        SetScales(*MainScale, LImage);
    }
    Spent.fill(0);
    state.counters["records"] = Bpnt.Count();
    bool in = false;
    for (auto _ : state) ZoomStep(in);
    Report(state);
}

BENCHMARK(DragStep)->Args({1280, 800})->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ParameterStep)->Args({1280, 800})->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FullRedraw)
    ->Args({1280, 800, 0})
    ->Args({2500, 1600, 0})
    ->Args({1280, 800, 20})
    ->Args({2500, 1600, 20})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// The trail is recorded once per run, so the redraws are counted, not estimated.
BENCHMARK(TrailRedraw)->Args({1280, 800, 3000})->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
