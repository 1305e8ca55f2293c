// Printing the teacher's project (1280 x 800 on screen) in high quality into a PDF on A4 at
// 600 dpi, colour and black and white, target 3 s; each row reports the process's peak
// resident memory after it.
#include "core/dialog_services.h"
#include "dialogs/print_size.h"
#include "platform/printer.h"
#include "render/graph_print.h"
#include "tests/fixtures/classroom_project.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

void Prepare() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    static const bool built = [] {
        classroom::Build(1280, 800);
        SetScales(*MainScale, LImage);
        return true;
    }();
    (void)built;
}

void Print(benchmark::State& state, int mode) {
    Prepare();
    QTemporaryDir dir;
    for (auto _ : state) {
        TPrinter printer;
        printer.Device().setResolution(600);
        printer.Device().setPageSize(QPageSize(QPageSize::A4));
        printer.SetPdfOutput(dir.filePath(QStringLiteral("graph.pdf")));
        const int PW = printer.PageWidth(), PH = printer.PageHeight();
        Dialogs().ComputePrintSize = [PW, PH](int& W, int& H) {
            const QSize s = ComputePrintSize(1281, 801, PW, PH, 75, false);
            W = s.width();
            H = s.height();
        };
        if (PrintGraph(*MainScale, printer, mode) != TPrintOutcome::Printed)
            state.SkipWithError("not printed");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK_CAPTURE(Print, colour, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Print, black_and_white, 11)->Unit(benchmark::kMillisecond);

} // namespace
