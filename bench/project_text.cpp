// The project text as undo snapshot: building it for a classroom project (5 functions, 2
// relations, 10 points, a few parameters and stickers) and with a full 1000 x 500 data table,
// and reading the classroom project back (every formula compiled). Reported per snapshot, with
// the snapshot's memory (the UTF-16 text of its lines); the same project in the layout of version
// 1.6, whose reading must keep up with the current one. Then opening 50 MB files: random bytes,
// refused by their first line, and a good tag followed by random bytes, read as far as it goes.
#include "coords/scale.h"
#include "core/data_table.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/message_dialog.h"
#include "core/project_globals.h"
#include "core/template_records.h"
#include "datapanel/project_file.h"
#include "document/panel_state.h"
#include "document/project_reader.h"
#include "document/project_writer.h"
#include "engine/gauss_tables.h"
#include "engine/token_table.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

TTarvikfunction Formula(const QString& text) {
    TTarvikfunction f = BlankFunction;
    f.TextType = text;
    return f;
}

void ClassroomProject() {
    InitTokenTables();
    InitNumericTables();
    FillTemplateRecords();
    ResetDocumentOptions();
    ClearAllObjects();
    ClearMacroAndMemos();
    ResetParameters();
    static ScaleT scale;
    scale.x.VHigh = 800;
    scale.y.VHigh = 600;
    scale.x.Low = -5;
    scale.x.High = 5;
    scale.y.Low = -4;
    scale.y.High = 4;
    MainScale = &scale;
    const char* functions[] = {"a*x^2+b*x+c", "sin(x)", "2^x", "log(x)", "abs(x-1)"};
    for (int i = 0; i < 5; ++i) {
        YfxFunctions[i + 1].equation = Formula(QString::fromUtf8(functions[i]));
        PanelState.YfxRows.order[i + 1] = i + 1;
    }
    CfnFunctions[1].equationO = Formula(QStringLiteral("x^2+y^2 = 4"));
    CfnFunctions[2].equationO = Formula(QStringLiteral("y < x+1 and y > x-1"));
    for (int i = 1; i <= 10; ++i) {
        TPointFunction& p = PntFunctions[i];
        p.kind = pkPoint;
        p.px = Formula(QStringLiteral("%1.5").arg(i));
        p.Py = Formula(QStringLiteral("a*%1").arg(i));
        p.Pr = Formula(QStringLiteral("0"));
        PanelState.PointRows.order[i] = i;
    }
    for (int i = 1; i <= 4; ++i) Parameters[i].value = 0.25L * i;
    MemoLines = QStringList{QStringLiteral("{1}"), QStringLiteral("The vertex is at (a, b)."),
                            QStringLiteral("{2}"), QStringLiteral("Area: {S}")};
    RowNo = 200;
    ColumnNo = 10;
    ResizeDataTable();
}

void FillTable(int rows, int columns) {
    RowNo = rows;
    ColumnNo = columns;
    ResizeDataTable();
    TValue v;
    v.effective = true;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            v.value = r * 0.125L + c;
            SetCell(r, c, v, QString());
        }
}

qint64 SnapshotBytes(const TstringData& t) {
    qint64 bytes = 0;
    for (const QString& line : t) bytes += line.size() * qint64(sizeof(QChar));
    return bytes;
}

void BuildClassroom(benchmark::State& state) {
    ClassroomProject();
    TstringData t;
    for (auto _ : state) {
        BuildProjectText(t);
        benchmark::DoNotOptimize(t.size());
    }
    state.counters["snapshot_bytes"] = double(SnapshotBytes(t));
}
BENCHMARK(BuildClassroom)->Unit(benchmark::kMicrosecond);

void BuildWithFullTable(benchmark::State& state) {
    ClassroomProject();
    FillTable(1000, 500);
    TstringData t;
    for (auto _ : state) {
        BuildProjectText(t);
        benchmark::DoNotOptimize(t.size());
    }
    state.counters["snapshot_bytes"] = double(SnapshotBytes(t));
}
BENCHMARK(BuildWithFullTable)->Unit(benchmark::kMillisecond);

void ParseClassroom(benchmark::State& state) {
    ClassroomProject();
    TstringData t;
    BuildProjectText(t);
    for (auto _ : state) benchmark::DoNotOptimize(ParseProjectText(t));
}
BENCHMARK(ParseClassroom)->Unit(benchmark::kMillisecond);

// The classroom project as a version 1.6 file writes it: no background section, 20 point slots
// in full entries without letters or curve ranges, figures on one line, parameters as values
// with one common step, no axis variable, the interval's limits as numbers, six panels and
// palette colours.
TstringData ClassroomText16() {
    const char* functions[] = {"a*x^2+b*x+c", "sin(x)", "2^x", "log(x)", "abs(x-1)"};
    QStringList l{"Tarvik/win 1.6", "[Don't Edit] 3.14", "----------", "UserFunction", "0",
                  "----------", "y = f(x)", "5 1 2 3 4 5 1 1 1 1 1"};
    for (const char* f : functions) l << QString::fromUtf8(f) << "0 2 1 1 1";
    l << "----------" << "0 = f(x,y)" << "2 1 2 1 1" << "x^2+y^2 = 4" << "0 1 1 1 2 1 1 1 X"
      << "y < x+1 and y > x-1" << "0 5 1 1 3 1 0 1 X" << "----------" << "Point";
    QString head = QStringLiteral("20");
    for (int i = 1; i <= 20; ++i) head += i <= 10 ? QStringLiteral(" %1").arg(i) : QStringLiteral(" 0");
    for (int i = 1; i <= 20; ++i) head += QStringLiteral(" 1");
    l << head;
    for (int i = 1; i <= 20; ++i) {
        const bool used = i <= 10 || i == 20;
        l << (used ? QStringLiteral("1 3 1") : QStringLiteral("0 3 1"));
        l << QString() << (i <= 10 ? QStringLiteral("%1.5").arg(i) : QString())
          << (i <= 10 ? QStringLiteral("a*%1").arg(i) : QString()) << QStringLiteral("0");
        l << "0 0 2 2 0 1 0 1 1 1 0 0 4 2 2 0 1";
    }
    l << "----------" << "Segments" << "0" << "----------" << "paramater" << "14";
    for (int i = 1; i <= 14; ++i) l << QStringLiteral("%1 0").arg(i <= 4 ? 0.25 * i : 1.0);
    l << "0.1 1 80" << "----------";
    TstringData current;
    BuildProjectText(current);
    // From the options on, the sections differ only in the lines below.
    qsizetype at = current.indexOf(QStringLiteral("KakuMode ScanWidth LogMode ThetaMode AreaMode capStyle"));
    for (; at < current.size(); ++at) {
        const QString& line = current[at];
        if (line == QStringLiteral("x") && current[at - 2] == QStringLiteral("Vlow,VHigh,label"))
            continue;
        if (line == QStringLiteral("Yvalue")) {
            l << line << "1" << "Iinterval" << "Svalue Evalue sliceNo" << "-1 1 10";
            at += 6;
            continue;
        }
        if (line == QStringLiteral("Panel Position")) {
            l << line << "100 200 300 400 500 600 1 1 1 1 1 1 1 1";
            at += 2;
            continue;
        }
        if (line.startsWith(QStringLiteral("3 16711680 "))) {
            l << "3 1 0 12 0 0 0";
            continue;
        }
        l << line;
    }
    TstringData t;
    t.append(l);
    return t;
}

void ParseClassroom16(benchmark::State& state) {
    ClassroomProject();
    const TstringData t = ClassroomText16();
    bool complete = true;
    for (auto _ : state) benchmark::DoNotOptimize(complete = ParseProjectText(t));
    if (!complete || StoredFormulaText(PntFunctions[12].Py.TextType) != QStringLiteral("a*10"))
        state.SkipWithError("the 1.6 text was not read whole");
}
BENCHMARK(ParseClassroom16)->Unit(benchmark::kMillisecond);

// A 50 MB project file of random bytes, after a good first line when tagged.
void WriteNoiseProject(bool tagged) {
    static QTemporaryDir dir;
    ProjectPath = dir.filePath(tagged ? QStringLiteral("tagged") : QStringLiteral("noise"));
    QByteArray bytes(50 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(75).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    if (tagged) bytes = ProjectFileBytes({QStringLiteral("Tarvik/win 2.8")}) + bytes;
    QFile file(ProjectPath + QStringLiteral(".tvk"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the noise project");
}

void OpenLargeFile(benchmark::State& state) {
    ClassroomProject();
    const bool tagged = state.range(0) != 0;
    WriteNoiseProject(tagged);
    QString shown;
    SetMsgBoxResponder([&](const QString& text, TMsgDlgType, TMsgDlgButtons) {
        shown = text;
        return mrOk;
    });
    for (auto _ : state) benchmark::DoNotOptimize(LoadProjectText());
    SetMsgBoxResponder(nullptr);
    state.SetLabel(tagged ? "tag, then 50 MB of noise" : "50 MB of noise");
    if (shown.isEmpty()) state.SkipWithError("no message");
}
BENCHMARK(OpenLargeFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
