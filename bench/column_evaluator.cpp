// Nanoseconds per pixel column of the column evaluator over a full-width view (columns 0..2510),
// beside muparser evaluating the same formulas in double over the same x values, one value at a
// time, and the ratio of the two timed in turn. The column evaluator computes in 80-bit with
// undefined values and continuity flags.
#include "engine/column_evaluator.h"
#include "bench/bench_setup.h"
#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/start_globals.h"
#include "core/tvalue_arith.h"
#include "engine/compile_entry.h"
#include "engine/gauss_tables.h"
#include "engine/token_table.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Lo = 0;
constexpr int Hi = LastSampleColumn;
constexpr int ColumnCount = Hi - Lo + 1;
constexpr double A = 2, B = 3, C = 1;

// The document and view both evaluators see: a = 2, b = 3, c = 1, x from -2 to 2.
struct Setup {
    TAValue X;
    std::vector<double> xs;
    Setup() {
        InitBenchEngine();
        Parameters[1].value = A;
        Parameters[2].value = B;
        Parameters[3].value = C;
        if (!MainScale) MainScale = new ScaleT;
        ScaleSubT& x = MainScale->x;
        x.Identity = QChar('x');
        x.VLow = Lo;
        x.VHigh = Hi;
        x.SetArea(-2, 2);
        x.SetRatio();
        ScaleSubT& y = MainScale->y;
        y.Identity = QChar('y');
        y.VLow = 0;
        y.VHigh = 1000;
        y.SetArea(-2, 2);
        y.SetRatio();
        for (int c = Lo; c <= Hi; ++c) {
            X.D[c] = RealValue(x.VtoW(c));
            xs.push_back(static_cast<double>(X.D[c].value));
        }
        X.constance = false;
    }
};

Setup& View() {
    static Setup s;
    return s;
}

TTarvikfunction Compile(const char* text) {
    TTarvikfunction F;
    F.TextType = QString::fromUtf8(text);
    if (!CompileFormulaText(F, -1)) {
        std::fprintf(stderr, "does not compile: %s\n", text);
        std::abort();
    }
    return F;
}

void SetUpMuparser(mu::Parser& p, const char* text, double& x) {
    static double a = A, b = B, c = C;
    p.DefineVar("x", &x);
    p.DefineVar("a", &a);
    p.DefineVar("b", &b);
    p.DefineVar("c", &c);
    p.SetExpr(text);
}

void SetPerColumn(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * ColumnCount);
    // Seconds per column, shown with an SI prefix (n: nanoseconds).
    state.counters["per_column"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ColumnCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Both evaluators must agree before their speeds are compared.
void CheckAgreement(const char* text, const TAValue& R) {
    double x = 0;
    mu::Parser p;
    SetUpMuparser(p, text, x);
    for (int c = Lo; c <= Hi; ++c) {
        x = View().xs[static_cast<std::size_t>(c - Lo)];
        const double m = p.Eval();
        const bool defined = R.D[c].effective;
        if (defined != std::isfinite(m) ||
            (defined && std::fabs(static_cast<double>(R.D[c].value) - m) >
                            1E-9 * std::max(1.0, std::fabs(m)))) {
            std::fprintf(stderr, "%s disagrees at column %d: %g vs %g\n", text, c,
                         static_cast<double>(R.D[c].value), m);
            std::abort();
        }
    }
}

// One sampling of an explicit function: clear the flags, evaluate every column.
void BM_ColumnEvaluator(benchmark::State& state, const char* text) {
    Setup& v = View();
    const TTarvikfunction F = Compile(text);
    TAValue R;
    EvaluateColumnsAtX(F, v.X, MainScale->x, -1, v.X, false, 1, 0, R);
    CheckAgreement(text, R);
    for (auto _ : state) {
        ClearColumnContinuity();
        EvaluateColumnsAtX(F, v.X, MainScale->x, -1, v.X, false, 1, 0, R);
        benchmark::DoNotOptimize(R.D[Hi]);
    }
    SetPerColumn(state);
}

void BM_Muparser(benchmark::State& state, const char* text) {
    Setup& v = View();
    double x = 0;
    mu::Parser p;
    SetUpMuparser(p, text, x);
    std::vector<double> r(v.xs.size());
    for (auto _ : state) {
        for (std::size_t c = 0; c < v.xs.size(); ++c) {
            x = v.xs[c];
            r[c] = p.Eval();
        }
        benchmark::DoNotOptimize(r.data());
        benchmark::ClobberMemory();
    }
    SetPerColumn(state);
}

// The two in turn, one full sampling each per iteration: the ratio of their times holds even
// when the machine slows down for a while, since both meet the same slow spell.
void BM_SideBySide(benchmark::State& state, const char* text) {
    using Clock = std::chrono::steady_clock;
    Setup& v = View();
    const TTarvikfunction F = Compile(text);
    TAValue R;
    double x = 0;
    mu::Parser p;
    SetUpMuparser(p, text, x);
    std::vector<double> r(v.xs.size());
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        ClearColumnContinuity();
        EvaluateColumnsAtX(F, v.X, MainScale->x, -1, v.X, false, 1, 0, R);
        benchmark::DoNotOptimize(R.D[Hi]);
        const Clock::time_point t1 = Clock::now();
        for (std::size_t c = 0; c < v.xs.size(); ++c) {
            x = v.xs[c];
            r[c] = p.Eval();
        }
        benchmark::DoNotOptimize(r.data());
        benchmark::ClobberMemory();
        ours += std::chrono::duration<double>(t1 - t0).count();
        theirs += std::chrono::duration<double>(Clock::now() - t1).count();
    }
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

} // namespace

// Medians of repeated runs: the ratio of the two is what counts, and one slow moment of the
// machine in either run would move it.
#define TARVIK_COMPARED(name, text)                                                                \
    BENCHMARK_CAPTURE(BM_ColumnEvaluator, name, text)->Repetitions(5)->ReportAggregatesOnly(true); \
    BENCHMARK_CAPTURE(BM_Muparser, name, text)->Repetitions(5)->ReportAggregatesOnly(true);        \
    BENCHMARK_CAPTURE(BM_SideBySide, name, text)->Repetitions(5)->ReportAggregatesOnly(true)

TARVIK_COMPARED(sin_x_times_x2, "sin(x)*x^2");
TARVIK_COMPARED(quadratic, "a*x^2+b*x+c");
TARVIK_COMPARED(sqrt_quotient, "sqrt(1-x^2)/x");
TARVIK_COMPARED(mixed_trig_exp, "sin(a*x)+cos(b*x)*exp(-x^2/10)");
