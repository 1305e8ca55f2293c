// The copy button and recording on the teacher's project at 1280 x 800: CopyClipBoard in mode 10
// (the metafile with its picture, or with the right button held the 4000-pixel bitmap instead),
// target 1 s; and SaveBmp of a PNG, target 50 ms, as recording does after every redraw. Each row
// reports the process's peak resident memory after it.
#include "app/module_order.h"
#include "datapanel/main_console.h"
#include "graphwindow/make_graph_window.h"
#include "platform/input_state.h"
#include "tests/fixtures/classroom_project.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sys/resource.h>

namespace {

TMainConsole& Console() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    static TMainConsole* console = [] {
        (void)app;
        InitializeModules();
        auto* c = new TMainConsole(MakeGraphWindow().release());
        classroom::Build(1280, 800);
        SetScales(*MainScale, LImage);
        return c;
    }();
    return *console;
}

void ReportPeak(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
}

void Copy(benchmark::State& state, bool wideBitmap) {
    TMainConsole& console = Console();
    SetKeyDown(vk::RButton, wideBitmap);
    for (auto _ : state) console.CopyClipBoard(10);
    SetKeyDown(vk::RButton, false);
    ReportPeak(state);
}
BENCHMARK_CAPTURE(Copy, metafile, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Copy, wide_bitmap, true)->Unit(benchmark::kMillisecond);

void SavePng(benchmark::State& state) {
    TMainConsole& console = Console();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frame.png"));
    for (auto _ : state)
        if (!console.SaveBmp(path)) state.SkipWithError("not saved");
    ReportPeak(state);
}
BENCHMARK(SavePng)->Unit(benchmark::kMillisecond);

} // namespace
