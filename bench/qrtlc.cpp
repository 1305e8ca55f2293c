// Quartiles of a column of 2000 defined rows, as a formula asks for them once per pixel column.
#include "core/data_table.h"
#include "core/template_records.h"
#include "core/value_table.h"

#include <benchmark/benchmark.h>

#include <random>

static void BM_QrtlC2000Rows(benchmark::State& state) {
    FillTemplateRecords();
    RowNo = 2000;
    ColumnNo = 2;
    ResizeDataTable();
    std::mt19937 gen(1);
    std::uniform_real_distribution<double> dist(-1000, 1000);
    for (int r = 1; r <= RowNo; ++r) SetCell(r, 1, RealValue(dist(gen)), QString());
    const TValue k = RealValue(state.range(0));
    for (auto _ : state) {
        TValue q;
        ValueQrtlC(RealValue(1), k, q);
        benchmark::DoNotOptimize(q);
    }
    state.SetItemsProcessed(state.iterations() * RowNo);
}
BENCHMARK(BM_QrtlC2000Rows)->Arg(1)->Arg(2)->Arg(3);
