// The hit tests a pointer move over the graph asks for, on a full document: 22 point slots (20 of
// them curves of 201 samples each, draggable along their parameter), 30 connected figures and
// both interval limits, over a view of 1280 x 800 pixels. The pointer rests where nothing lies,
// so every test runs to its end.
#include "bench/bench_setup.h"
#include "render/interval_hit.h"
#include "render/locus_hit.h"
#include "render/point_hit.h"

#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/start_globals.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/gauss_tables.h"
#include "engine/token_table.h"
#include "render/locus_sampling.h"
#include "render/point_values.h"
#include "render/segment_list.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Columns = 1280;
constexpr int Rows = 800;
constexpr int Curves = 20;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "set-up: %s\n", what);
    std::abort();
}

struct Setup {
    Setup() {
        InitBenchEngine();
        SetView(Columns, Rows, -8, 8, -5, 5);
        for (int i = 1; i <= Curves; ++i) {
            TPointFunction& p = PntFunctions[i];
            p.kind = pkParametricCurve;
            p.visible = true;
            p.canDrag = true;
            p.prmChar = QChar('t');
            p.prmD = 0.1L;
            Compile(p.px, QStringLiteral("t/2"), i);
            Compile(p.Py, QStringLiteral("sin(t)+(%1)/3").arg(i - 10), i);
            SyncPointFunctionText(p, true);
            Compile(p.pV, p.pV.TextType, i);
            Compile(p.prmLowStr, QStringLiteral("-10"), KindExpression);
            Compile(p.PrmHighStr, QStringLiteral("10"), KindExpression);
        }
        TPointFunction& q = PntFunctions[21];
        q.kind = pkCircle;
        q.visible = true;
        q.canDrag = q.candragR = true;
        Compile(q.px, QStringLiteral("-6"), 21);
        Compile(q.Py, QStringLiteral("-4"), 21);
        Compile(q.Pr, QStringLiteral("0.5"), 21);
        SyncPointFunctionText(q, true);
        Compile(q.pV, q.pV.TextType, 21);
        GetPntValue(*MainScale);
        for (int i = 1; i <= Curves; ++i) {
            SampleLocus(*MainScale, i, false);
            if (MainScale->LocusValue[i].lastPointNo != 201) Fail("a curve of 201 samples");
        }
        if (MainScale->Pntvalue[21].kind != pkCircle) Fail("the circle");

        // Figures of every kind, each through three of the curves' points.
        constexpr std::uint8_t types[] = {stSegment,  stLine,    stArrow,  stRectangle,
                                          stPolyline, stPolygon, stAngle,  stRay,
                                          stArc,      stBow,     stBezier, stRightAngle};
        Segments.Init();
        for (int n = 0; n < MaxSegments; ++n) {
            Segments.AddItem();
            Tsegment& s = Segments.PItem->Data[Segments.lastSegmentNo()];
            s.SegType = types[n % std::size(types)];
            s.visible = true;
            for (int k = 1; k <= 3; ++k)
                s.vertex[k] = static_cast<std::uint8_t>((n + k) % Curves + 1);
        }
        Segments.SetPvalue(MainScale->Pntvalue);
        Iinterval.Svalue = TValue{1, -1, 0, true};
        Iinterval.Evalue = TValue{1, 1, 0, true};
    }
};

void Document() {
    static Setup document;
}

// What a pointer move asks: the interval limits, a point to drag, a circle or line, a figure
// (every figure's geometry is tested, as when all of them may be dragged) and a curve.
int Hover(int sx, int sy) {
    ScaleT& S = *MainScale;
    Extended rx = S.x.VtoW(sx), ry = S.y.VtoW(sy);
    int found = OnIntervalEnd(S, sx, true, true);
    found += OnpointNo2(S, sx, sy, rx, ry, false);
    found += OnCircleNo(S, sx, sy, rx, ry, 0, -1);
    found += Segments.ExistOnNo(S, sx, sy);
    found += OnCrvNo(S, sx, sy, rx, ry, -1);
    return found;
}

constexpr int RestX = Columns - 40, RestY = 40; // world (7.5, 4.5): nothing there

void PerMove(benchmark::State& state) {
    // Seconds per pointer move, printed with its SI prefix (42u is 0.042 ms).
    state.counters["time_per_move"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void HoverHitTest(benchmark::State& state) {
    Document();
    if (Hover(RestX, RestY) != 0) Fail("the pointer must rest on nothing");
    for (auto _ : state) benchmark::DoNotOptimize(Hover(RestX, RestY));
    PerMove(state);
}
BENCHMARK(HoverHitTest)->Unit(benchmark::kMicrosecond);

// Parts of it: the 20 curves (4020 samples), and the 30 figures.
void CurveHitTest(benchmark::State& state) {
    Document();
    Extended rx, ry;
    for (auto _ : state) benchmark::DoNotOptimize(OnCrvNo(*MainScale, RestX, RestY, rx, ry, -1));
    PerMove(state);
}
BENCHMARK(CurveHitTest)->Unit(benchmark::kMicrosecond);

void FigureHitTest(benchmark::State& state) {
    Document();
    for (auto _ : state) benchmark::DoNotOptimize(Segments.ExistOnNo(*MainScale, RestX, RestY));
    PerMove(state);
}
BENCHMARK(FigureHitTest)->Unit(benchmark::kMicrosecond);

} // namespace
