// Compile time of formulas: a long explicit function of about 200 tokens and a typical point
// definition, as every edit and every drag step of a point compiles them.
#include "core/formula_records.h"
#include "core/start_globals.h"
#include "engine/compile_entry.h"
#include "engine/token_table.h"

#include <benchmark/benchmark.h>

namespace {

void SetUpTables() {
    DecimalSep = QChar('.');
    ListSep = QChar(',');
    InitTokenTables();
}

QString LongFormula() {
    // 8 repetitions of a 25-token term.
    QString term = QStringLiteral("sin(a x)^2+3.5x^2/(1+b) ");
    QString s;
    for (int i = 0; i < 8; ++i) s += (i ? QStringLiteral("+") : QString()) + term;
    return s;
}

void BM_Compile200Tokens(benchmark::State& state) {
    SetUpTables();
    const QString text = LongFormula();
    std::size_t tokens = 0;
    for (auto _ : state) {
        TTarvikfunction F;
        F.TextType = text;
        benchmark::DoNotOptimize(CompileFormulaText(F, -1));
        tokens = F.DispType.size();
    }
    state.counters["tokens"] = static_cast<double>(tokens);
}
BENCHMARK(BM_Compile200Tokens)->Unit(benchmark::kMicrosecond);

void BM_CompilePointDefinition(benchmark::State& state) {
    SetUpTables();
    const QString text = QStringLiteral("(A.x+2cos(t), A.y+2sin(t))");
    for (auto _ : state) {
        TTarvikfunction F;
        F.TextType = text;
        benchmark::DoNotOptimize(CompileFormulaText(F, 1));
    }
}
BENCHMARK(BM_CompilePointDefinition)->Unit(benchmark::kMicrosecond);

} // namespace
