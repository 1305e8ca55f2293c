// Opening the note window's table page on a full table (1000 rows x 500 columns of numbers): the
// grid filled from the document table and sized, and the window shown. Reported per opening.
#include "bench_windows.h"
#include "core/data_table.h"
#include "core/tvalue.h"
#include "notes/doc_form.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void FillFullTable() {
    RowNo = 1000;
    ColumnNo = 500;
    ResizeDataTable();
    for (int r = 1; r <= RowNo; ++r)
        for (int c = 1; c <= ColumnNo; ++c) SetCell(r, c, RealValue(r * 0.25L + c), QString());
}

void BM_OpenTablePageFull(benchmark::State& state) {
    StartWindows();
    FillFullTable();
    for (auto _ : state) {
        ShowDocForm();
        QApplication::processEvents();
        state.PauseTiming();
        CloseDocForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel("1000 x 500 cells");
}
BENCHMARK(BM_OpenTablePageFull)->Unit(benchmark::kMillisecond);

} // namespace
