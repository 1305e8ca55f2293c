// Opening a project whose note holds 100,000 lines, through the File menu's path (new project,
// read, redraw, stickers rendered) with both windows: milliseconds per open, the process's peak
// memory in MB (its own run: the windows and Qt are counted too), and the height of the one
// sticker, which is cut with a mark and stays near 2500 pixels however long the note.
#include "bench_windows.h"
#include "core/message_dialog.h"
#include "core/notes_services.h"
#include "core/project_globals.h"
#include "datapanel/project_file.h"
#include "datapanel/project_lifecycle.h"
#include "script/sticker_host.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

constexpr int NoteLines = 100000;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

void BM_OpenProjectWithLongNote(benchmark::State& state) {
    StartWindows();
    SetMsgBoxResponder([&](const QString&, TMsgDlgType, TMsgDlgButtons) {
        state.SkipWithError("a message was shown");
        return mrOk;
    });
    const double before = PeakMegabytes();
    QTemporaryDir dir;
    NewProject();
    for (int i = 1; i <= NoteLines; ++i)
        MemoLines << QStringLiteral("Line %1 of the note, as a teacher might type it").arg(i);
    ProjectPath = dir.filePath(QStringLiteral("long_note"));
    if (!SaveProjectText()) state.SkipWithError("the project could not be written");
    const QString file = ProjectPath + QStringLiteral(".tvk");
    for (auto _ : state) {
        NewProject();
        if (!OpenProjectByName(nullptr, file)) state.SkipWithError("the project did not open");
    }
    const TMemoImage& sticker = *StickerHost().Images[1];
    if (MemoLines.size() != NoteLines || !sticker.Visible)
        state.SkipWithError("the note was not read whole or its sticker is not shown");
    state.counters["start_MB"] = before;
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["sticker_px"] = sticker.Height();
    SetMsgBoxResponder(nullptr);
}
BENCHMARK(BM_OpenProjectWithLongNote)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
