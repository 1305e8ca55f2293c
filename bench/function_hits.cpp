// The hover hit tests of the graph (explicit functions, then relations) and the Alt snapping of
// one drag step, on 20 visible functions and 9 visible relations over 600 x 600 pixels. The
// pointer rests where no curve lies, so every tolerance band is tried.
#include "bench/bench_setup.h"
#include "graphwindow/drag_snap.h"
#include "render/function_hit.h"

#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/point_records.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "engine/compile_entry.h"
#include "engine/gauss_tables.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "engine/token_table.h"
#include "render/point_values.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Aborts instead of running the benchmarks over a document that would not test the intended paths.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "set-up: %s\n", what);
    std::abort();
}

// Built once through Doc(). Both axes map pixels 0..600 to -10..10. Function i is sin(x)/2 raised
// by i/3 when i is odd and by 7 - i/4 when i is even: i = 1 gives 0.33, i = 2 gives 6.5, i = 20
// gives 2.
struct Document {
    Document() {
        InitBenchEngine();
        FillTemplateRecords();
        if (!MainScale) MainScale = new ScaleT;
        for (ScaleSubT* a : {&MainScale->x, &MainScale->y}) {
            a->Identity = QChar(a == &MainScale->x ? 'x' : 'y');
            a->variableLetter = a->Identity;
            a->VLow = 0;
            a->VHigh = 600;
            a->SetArea(-10, 10);
            a->SetRatio();
        }
        MainScale->SetXvalue();
        // Curves in the upper half of the view; the pointer rests low in the lower half.
        for (int i = 1; i <= MaxYfx; ++i) {
            TEquationFunction& f = YfxFunctions[i];
            Compile(f.equation, QStringLiteral("sin(x)/2+%1").arg(i % 2 ? i / 3.0 : 7 - i / 4.0),
                    -1);
            f.visible = true;
        }
        // Odd relations are circles about (0, 5) with radius sqrt(c). Even ones are half-planes
        // above y = x/c + 4. Each stores both its text and its normalised tokens before compiling.
        for (int c = 1; c <= MaxCfn; ++c) {
            TEquationFunction& E = CfnFunctions[c];
            E = DefaultEquation;
            E.visible = true;
            const QString text =
                c % 2 ? QStringLiteral("x^2+(y-5)^2=%1").arg(c) : QStringLiteral("y>x/%1+4").arg(c);
            std::u16string t = text.toStdU16String(), tokens;
            NormalizeFormulaText(t, tokens);
            E.equationO.TextType = QString::fromStdU16String(t);
            E.equationO.DispType = tokens;
            if (!CompileEquation(E)) Fail(qPrintable(text));
        }
        // Point 1 is a draggable point at (1, -6). GetPntValue computes its value so the Alt
        // snapping has a point to work with.
        TPointFunction& p = PntFunctions[1];
        p.kind = pkPoint;
        p.visible = true;
        p.canDrag = true;
        Compile(p.px, QStringLiteral("1"), 1);
        Compile(p.Py, QStringLiteral("-6"), 1);
        GetPntValue(*MainScale);
        Extended rx, ry;
        // A nonzero result means something lies under the rest pixel, and the set-up aborts.
        if (OnYfxNo(*MainScale, RestX, RestY, rx, ry, 0) != 0) Fail("a function at the pointer");
        if (OnCfnNo(*MainScale, RestX, RestY, rx, ry, 0) != 0) Fail("a relation at the pointer");
    }
    static constexpr int RestX = 330;
    static constexpr int RestY = 480;
};

Document& Doc() {
    static Document d;
    return d;
}

void HoverFunctionsAndRelations(benchmark::State& state) {
    Doc();
    Extended rx, ry;
    for (auto _ : state) {
        benchmark::DoNotOptimize(OnYfxNo(*MainScale, Document::RestX, Document::RestY, rx, ry, 0));
        benchmark::DoNotOptimize(OnCfnNo(*MainScale, Document::RestX, Document::RestY, rx, ry, 0));
    }
}
BENCHMARK(HoverFunctionsAndRelations)->Unit(benchmark::kMicrosecond);

// x and y are reset each iteration, so every call starts from the rest pixel whatever the previous
// call did to them. The Alt modifier is passed in the Shift field.
void ReviseDragPosWithAlt(benchmark::State& state) {
    Doc();
    TDragContext C;
    C.Sno = 1;
    C.Shift = Qt::AltModifier;
    for (auto _ : state) {
        int x = Document::RestX, y = Document::RestY;
        benchmark::DoNotOptimize(ReviseDragPos(*MainScale, C, x, y));
    }
}
BENCHMARK(ReviseDragPosWithAlt)->Unit(benchmark::kMicrosecond);

} // namespace
