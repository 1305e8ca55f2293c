// Opening a mailed project whose one formula is nested or long past any typed formula: nested
// 10,000 and 100,000 deep, 100,000 unclosed brackets, 100,000 "sin(", a sum of 1,000,000
// characters and a 10 MB text, in a function, a relation, a point, a parameter's definition or a
// script line of the classroom project. Each open reads the file through the project reader,
// compiles every formula and the scripts, and draws the formula's row picture, as opening in the
// program does; reported in milliseconds per open.
#include "tests/fixtures/classroom_project.h"

#include "core/document_tables.h"
#include "core/message_dialog.h"
#include "core/project_globals.h"
#include "datapanel/project_file.h"
#include "document/project_writer.h"
#include "engine/formula_typesetter.h"
#include "platform/bitmap.h"
#include "script/module_init.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <stdexcept>

namespace {

struct Hostile {
    const char* name;
    QString (*text)();
};

QString Nested(int depth) {
    return QString(depth, u'(') + u'x' + QString(depth, u')');
}

const std::array<Hostile, 6> Texts{{
    {"nested 10,000", [] { return Nested(10000); }},
    {"nested 100,000", [] { return Nested(100000); }},
    {"100,000 unclosed", [] { return QString(100000, u'('); }},
    {"100,000 sin(", [] { return QStringLiteral("sin(").repeated(100000); }},
    {"1,000,000-character sum", [] { return QStringLiteral("x+").repeated(500000) + u'x'; }},
    {"10 MB", [] { return QString(10 * 1024 * 1024, u'x'); }},
}};

// A formula slot: the marker formula the project is written with, and where the reader puts
// the formula that replaces it.
struct Slot {
    const char* name;
    const char* marker;
    std::function<const TTarvikfunction*()> stored;
};

const std::array<Slot, 5> Slots{{
    {"function", "x+1001", [] { return &YfxFunctions[1].equation; }},
    {"relation", "y<x+1002", [] { return &CfnFunctions[1].equationO; }},
    {"point", "1003", [] { return &PntFunctions[classroom::FreeQ].px; }},
    {"parameter", "1004+b", [] { return &Parameters[5].Defprm; }},
    {"script", "1005+a", [] { return nullptr; }},
}};

void StartApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// The classroom project with the slots' markers, as text.
QStringList MarkedProject() {
    classroom::Build();
    YfxFunctions[1].equation.TextType = QString::fromUtf8(Slots[0].marker);
    CfnFunctions[1].equationO.TextType = QString::fromUtf8(Slots[1].marker);
    PntFunctions[classroom::FreeQ].px.TextType = QString::fromUtf8(Slots[2].marker);
    Parameters[5].Defmode = true;
    Parameters[5].Defprm.TextType = QString::fromUtf8(Slots[3].marker);
    MemoLines = {QStringLiteral("#// step"), QStringLiteral("#a := ") + Slots[4].marker};
    TstringData t;
    BuildProjectText(t);
    return t;
}

void OpenHostileFormula(benchmark::State& state) {
    StartApp();
    InitMacro();
    const Hostile& hostile = Texts[std::size_t(state.range(0))];
    const Slot& slot = Slots[std::size_t(state.range(1))];
    QStringList lines = MarkedProject();
    const QString text = hostile.text();
    const QString marker = QString::fromUtf8(slot.marker);
    qsizetype replaced = 0;
    for (QString& line : lines)
        if (line.endsWith(marker)) {
            line.chop(marker.size());
            line += text;
            ++replaced;
        }
    if (replaced == 0) throw std::runtime_error(std::string("no line holds ") + slot.marker);
    static QTemporaryDir dir;
    ProjectPath = dir.filePath(QStringLiteral("hostile"));
    QFile file(ProjectPath + QStringLiteral(".tvk"));
    if (!file.open(QIODevice::WriteOnly) || file.write(ProjectFileBytes(lines)) < 0)
        throw std::runtime_error("cannot write the project");
    file.close();
    SetMsgBoxResponder([](const QString&, TMsgDlgType, TMsgDlgButtons) { return mrOk; });
    TBitmap row(400, 24);
    bool opened = false;
    for (auto _ : state) {
        opened = LoadProjectText();
        const TTarvikfunction* F = slot.stored();
        DrawFormulaImage(row, 12, F ? F->DispType : std::u16string(), false, true,
                         QStringLiteral("y1="), clWhite);
    }
    SetMsgBoxResponder(nullptr);
    const TTarvikfunction* F = slot.stored();
    if (!opened || (F && (F->TextType != text || !F->ExecType.empty())))
        state.SkipWithError("the project did not open with the formula refused and kept");
    state.SetLabel(std::string(hostile.name) + " in a " + slot.name);
    classroom::Clear();
}
BENCHMARK(OpenHostileFormula)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
