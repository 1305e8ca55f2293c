// A script animating the teacher's project at 1280 x 800 in the program's windows, with three
// stickers showing values: every frame steps parameter a and runs Draw. Reported per frame,
// split into the stickers rendered again, the data panel's rows and the redraw (the rest). The
// rows' share is the frame's notices to them (parameter values, point texts) times what one such
// notice costs, timed after the frames.
#include "tests/fixtures/classroom_project.h"

#include "bench_windows.h"
#include "core/data_panel_services.h"
#include "core/document_notice.h"
#include "core/notes_services.h"
#include "script/macro_compile.h"
#include "script/macro_interpreter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void Setup() {
    static bool done = [] {
        TGraphAreaForm& graph = StartWindows();
        classroom::Build(1280, 800);
        graph.Layout().GResize();
        MemoLines = QStringList{"a = !{a|3}", "", "", "P = !{P|2}", "", "",
                                "d = !{d|2}, S = !{S|2}", "#// frame", "#a := a + 0.01",
                                "#Draw"};
        NotifyDocument(TDocumentChange::NotesRead);
        SetScales(*MainScale, LImage);
        return true;
    }();
    (void)done;
}

// Wraps a hook so that the time spent in it adds to total.
template <typename... Args>
std::function<void(Args...)> Timed(std::function<void(Args...)> hook, Clock::duration& total) {
    return [hook, &total](Args... args) {
        const Clock::time_point start = Clock::now();
        hook(args...);
        total += Clock::now() - start;
    };
}

void DrawFrame(benchmark::State& state) {
    Setup();
    Clock::duration stickers{}, rows{}, all{};
    NotesServices& notes = Notes();
    const auto refresh = notes.RefreshStickers;
    notes.RefreshStickers = Timed(refresh, stickers);
    std::vector<TDocumentNotice> rowNotices;
    {
        const TDocumentObserver count([&rowNotices](const TDocumentNotice& n) {
            if (n.change == TDocumentChange::ParameterValues ||
                n.change == TDocumentChange::PointText)
                rowNotices.push_back(n);
        });
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            RunMacroSub(0);
            all += Clock::now() - start;
        }
    }
    notes.RefreshStickers = refresh;
    const Clock::time_point start = Clock::now();
    for (const TDocumentNotice& n : rowNotices) NotifyDocument(n);
    rows = Clock::now() - start;
    auto ms = [&state](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
    };
    state.counters["frame_ms"] = ms(all);
    state.counters["stickers_ms"] = ms(stickers);
    state.counters["rows_ms"] = ms(rows);
    state.counters["redraw_ms"] = ms(all - stickers - rows);
}
BENCHMARK(DrawFrame)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
