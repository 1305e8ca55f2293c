// One label line drawn, as every redraw does for each caption and sticker line.
#include "render/label_line.h"
#include "bench/bench_setup.h"

#include "core/document_reset.h"
#include "core/start_globals.h"
#include "engine/gauss_tables.h"
#include "engine/token_table.h"
#include "platform/bitmap.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void StartOnce() {
    static QGuiApplication* app = nullptr;
    if (app) return;
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QGuiApplication(argc, argv);
    InitBenchEngine();
    ClearAllObjects();
    ResetParameters();
    SctickerLargeFont = QStringLiteral("ＭＳ Ｐゴシック");
    SctickerSmallFont = QStringLiteral("Times New Roman");
}

void DrawLine(benchmark::State& state, const QString& text) {
    StartOnce();
    TBitmap b(600, 60);
    b.Canvas().Font.SetSize(12);
    for (auto _ : state) {
        int x = 2;
        DrawLabelLine(b.Canvas(), x, 10, -2, text, false, clBlack, true, false);
        benchmark::DoNotOptimize(x);
    }
    state.counters["chars"] = double(text.size());
}

// A caption with a brace formula: the formula is compiled and typeset.
void BM_LabelWithFormula(benchmark::State& state) {
    DrawLine(state, QStringLiteral("P: y = {x^2+2x+1}"));
}
BENCHMARK(BM_LabelWithFormula)->Unit(benchmark::kMicrosecond);

void BM_PlainLabel(benchmark::State& state) {
    DrawLine(state, QStringLiteral("Point P(1, 2)"));
}
BENCHMARK(BM_PlainLabel)->Unit(benchmark::kMicrosecond);

// Sixty nested fractions in one sticker line.
void BM_NestedFractions(benchmark::State& state) {
    QString text;
    for (int i = 0; i < 60; ++i) text += QStringLiteral("~f{1|");
    text += u'x' + QString(60, u'}');
    DrawLine(state, text);
}
BENCHMARK(BM_NestedFractions)->Unit(benchmark::kMillisecond);

} // namespace
