// Layout and drawing of a 50-token formula, as every row repaint and keypad keystroke does.
#include "engine/formula_typesetter.h"
#include "core/start_globals.h"
#include "engine/lexer.h"
#include "engine/token_table.h"
#include "platform/bitmap.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// The Qt GUI application is created only once, offscreen, and the token tables are filled before
// the first normalisation. The static pointer lets both benchmarks call this without building a
// second application.
std::u16string FiftyTokens() {
    static QGuiApplication* app = nullptr;
    if (!app) {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QGuiApplication(argc, argv);
        InitTokenTables();
    }
    std::u16string text = u"y=(x^2+2x+1)/(x-3)+Sqrt(x^2+1)-sin 2x cos x+3e^(-x/2)+[a-b]+PQ", tokens;
    // Turns the typed text into the token string that the typesetter reads. The benchmarks time
    // only that token string.
    NormalizeFormulaText(text, tokens);
    return tokens;
}

// Layout alone, at origin 0,0: the same call as the drawing benchmark but with two flags off. A
// 1-by-1 bitmap is enough because only the reported width is kept.
void BM_LayoutFormula(benchmark::State& state) {
    const std::u16string tokens = FiftyTokens();
    TBitmap b(1, 1);
    for (auto _ : state) {
        int w = 0, t = 0, bo = 0;
        DrawFormulaAt(b.Canvas(), 0, 0, 14, clBlack, false, tokens, w, t, bo, false, true);
        benchmark::DoNotOptimize(w);
    }
    // Reports the token count, so a reader can check the formula really has about fifty tokens.
    state.counters["tokens"] = double(tokens.size());
}
BENCHMARK(BM_LayoutFormula)->Unit(benchmark::kMicrosecond);

// Draws into a 900 x 60 bitmap at offset 2,10 with both flags on, so the cost includes painting
// the glyphs.
void BM_DrawFormula(benchmark::State& state) {
    const std::u16string tokens = FiftyTokens();
    TBitmap b(900, 60);
    for (auto _ : state) {
        int w = 0, t = 0, bo = 0;
        DrawFormulaAt(b.Canvas(), 2, 10, 14, clBlack, true, tokens, w, t, bo, true, true);
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_DrawFormula)->Unit(benchmark::kMicrosecond);

} // namespace
