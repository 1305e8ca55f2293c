// One change of the keypad's edit line on a 300-character formula with nested fractions, roots
// and sums: the relex with the caret kept and the typeset preview shrunk to its picture.
#include "core/start_globals.h"
#include "dialogs/keypad_line.h"
#include "dialogs/keypad_preview.h"
#include "engine/token_table.h"
#include "platform/bitmap.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

QString LongFormula() {
    static QGuiApplication* app = nullptr;
    if (!app) {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QGuiApplication(argc, argv);
        InitTokenTables();
    }
    const QString piece = QStringLiteral("(1+1/(x+1/(x^2+1)))/Sqrt(x^2+Sum(k,1,n,1/k^2))+");
    QString text;
    while (text.size() < 295) text += piece;
    return text.left(299) + QStringLiteral("1");
}

void BM_EditCalcChange(benchmark::State& state) {
    const QString formula = LongFormula();
    TBitmap image(1400, 70);
    TypingBrake brake;
    for (auto _ : state) {
        KeypadLine line{formula, static_cast<int>(formula.size()), 0};
        QString textType;
        std::u16string tokens;
        LexKeypadLine(line, textType, tokens, brake);
        const PreviewDrawing d = DrawKeypadPreview(image, tokens);
        benchmark::DoNotOptimize(d.rightEnd);
    }
    state.counters["chars"] = double(formula.size());
}
BENCHMARK(BM_EditCalcChange)->Unit(benchmark::kMillisecond);

} // namespace
