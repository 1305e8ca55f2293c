// The row refreshes of a full data panel, as every store runs them: ShowYfxRows over 20
// functions and ShowPntRows over 22 point slots (points, circles, lines and curves, the origin
// with a label). Reported per refresh.
#include "bench_setup.h"
#include "bench_windows.h"
#include "datapanel/row_refresh.h"
#include "document/panel_state.h"

#include <benchmark/benchmark.h>


namespace {

// One formula per function slot; FillDocument reads entry n − 1 for slot n, so the list must hold
// MaxYfx entries.
const char* const kFunctions[MaxYfx] = {
    "sin(x)",        "x^2/2-1",         "sqrt(x+4)",     "a*x+b",          "cos(2x)/x",
    "abs(x-1)",      "log(x)",          "e^(-x^2)",      "x^3-3x",         "tan(x)",
    "(x+1)/(x-1)",   "sin(x)+cos(3x)",  "x/4+2"   ,      "2^x",            "x*sin(1/x)",
    "sqrt(4-x^2)",   "a*(x-b)^2+c",     "1/(1+x^2)",     "atan(x)",        "f(x)+1",
};

void FillDocument() {
    InitBenchEngine();
    // User function 1 is compiled first so the last formula, f(x)+1, has a definition when it is
    // compiled.
    Compile(UserFunctions[1], QStringLiteral("x^2+a"), -3);
    for (int n = 1; n <= MaxYfx; ++n) {
        TEquationFunction& f = YfxFunctions[n];
        Compile(f.equation, QString::fromUtf8(kFunctions[n - 1]), -1);
        // Every fifth function is hidden (5, 10, 15, 20), so the refresh meets both visible and
        // hidden rows.
        f.visible = n % 5 != 0;
        f.Colorno = 0x102030 * n;
        f.AImage = n % 3 == 0;
        // The row order is reversed: function 1 goes to position 20 and function 20 to position 1.
        PanelState.YfxRows.order[n] = MaxYfx + 1 - n;
    }
    for (int n = 1; n <= MaxPoints; ++n) {
        TPointFunction& p = PntFunctions[n];
        p.visible = true;
        p.EquationDimension = 1;
        // Slots 1–12 are points, 13–16 circles, 17–18 horizontal lines, the rest polar curves,
        // except slot 20, which is parametric, and the last slot, which is a point.
        p.kind = n <= 12 ? pkPoint : n <= 16 ? pkCircle : n <= 18 ? pkHorizontalLines : pkPolarCurve;
        if (n == 20) p.kind = pkParametricCurve;
        if (n == MaxPoints) p.kind = pkPoint;
        // For n = 3 this gives 3.25+a, so every point depends on parameter a.
        Compile(p.px, QStringLiteral("%1.25+a").arg(n), n);
        Compile(p.Py, QStringLiteral("sin(%1)").arg(n), n);
        // Only polar curves get the radius formula 2cos(3t); every other kind gets 1.5.
        Compile(p.Pr, p.kind == pkPolarCurve ? QStringLiteral("2cos(3t)") : QStringLiteral("1.5"),
                n);
        Compile(p.pV, QStringLiteral("(%1.25+a,sin(%1))").arg(n), n);
        p.RAImage = n % 2 == 0;
        p.LabelPos = 3;
        PanelState.PointRows.order[n] = n;
    }
}

// The static initialiser runs once per process, so the windows, document and first row build are
// made before any benchmark times a refresh.
void Setup() {
    static bool done = [] {
        StartWindows();
        FillDocument();
        ShowYfxRows();
        SetPntRowColors();
        return true;
    }();
    (void)done;
}

// Runs the given refresh each iteration; per_refresh reads as seconds per call through rate plus
// invert.
void Refresh(benchmark::State& state, void (*refresh)()) {
    Setup();
    for (auto _ : state) refresh();
    state.counters["per_refresh"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(Refresh, ShowYfxRows_20_functions, &ShowYfxRows)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Refresh, ShowPntRows_22_points, &ShowPntRows)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Refresh, SetPntRowColors_22_points, &SetPntRowColors)
    ->Unit(benchmark::kMillisecond);

} // namespace
