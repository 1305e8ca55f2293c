// The note window's table page on large tables: opening it on a full table (1000 rows x 500
// columns of numbers), pasting a block of 1000 rows x 10 columns of numbers or of entries that
// read the table, and an undo on the full table. Reported per operation.
#include "bench_windows.h"
#include "core/data_table.h"
#include "core/tvalue.h"
#include "notes/doc_form.h"
#include "notes/table_grid.h"

#include <QApplication>
#include <QClipboard>
#include <benchmark/benchmark.h>


namespace {

void FillTable(int Rows, int Cols) {
    StartWindows();
    CloseDocForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RowNo = Rows;
    ColumnNo = Cols;
    ResizeDataTable();
    for (int r = 1; r <= RowNo; ++r)
        for (int c = 1; c <= ColumnNo; ++c) SetCell(r, c, RealValue(r * 0.25L + c), QString());
}

TdocForm& OpenPage() {
    ShowDocForm();
    QApplication::processEvents();
    return *NoteWindow();
}

void BM_OpenTablePageFull(benchmark::State& state) {
    FillTable(1000, 500);
    for (auto _ : state) {
        OpenPage();
        state.PauseTiming();
        CloseDocForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel("1000 x 500 cells");
}
BENCHMARK(BM_OpenTablePageFull)->Unit(benchmark::kMillisecond);

// Pastes 1000 lines of 10 fields at the top-left; with a table function every field reads
// the sum of column 1.
void BM_PasteBlock(benchmark::State& state) {
    FillTable(1000, 20);
    const bool tableFunction = state.range(0) != 0;
    QString text;
    for (int r = 1; r <= 1000; ++r) {
        for (int c = 1; c <= 10; ++c) {
            if (c > 1) text += u'\t';
            text += tableFunction ? QStringLiteral("SumC(12)/%1").arg(c) : QString::number(r + c * 0.5);
        }
        text += QStringLiteral("\r\n");
    }
    QGuiApplication::clipboard()->setText(text);
    TdocForm& w = OpenPage();
    for (auto _ : state) {
        w.StringGrid1->SetCurrent(1, 1);
        w.PasteCells();
    }
    state.SetLabel(tableFunction ? "10000 fields reading the table" : "10000 numbers");
    CloseDocForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_PasteBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UndoFullTable(benchmark::State& state) {
    FillTable(1000, 500);
    TdocForm& w = OpenPage();
    for (auto _ : state) {
        state.PauseTiming();
        w.StringGrid1->Select(TGridRect{1, 1, 500, 1000});
        w.DeleteSelectedCells();
        state.ResumeTiming();
        w.UndoTableEdit();
    }
    state.SetLabel("1000 x 500 cells");
    CloseDocForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_UndoFullTable)->Unit(benchmark::kMillisecond);

} // namespace
