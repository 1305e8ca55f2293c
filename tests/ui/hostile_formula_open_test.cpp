// Opening a mailed project whose formula is nested or long past any typed formula, through the
// data panel's open command, which reads the file, compiles every formula, compiles the scripts
// and draws the rows: the project opens, that formula is refused and kept as written, and the
// formulas around it compile as before. Each formula slot of the every-section fixture is tried.
#include "app/module_order.h"
#include "core/data_table.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/project_globals.h"
#include "core/window_offsets.h"
#include "datapanel/main_console.h"
#include "datapanel/project_lifecycle.h"
#include "document/project_file_text.h"
#include "document/store_routines.h"
#include "engine/formula_limits.h"
#include "graphwindow/graph_area_form.h"
#include "links/project_hooks.h"
#include "platform/settings_store.h"
#include "tests/support/scripted_messages.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A line of the fixture that holds a formula, and where the reader puts that formula.
struct Slot {
    const char* name;
    QString line;    // the fixture's line
    QString formula; // the formula in it, replaced by the hostile text
    std::function<const TTarvikfunction*()> stored;
};

std::vector<Slot> FormulaSlots() {
    auto in = [](TTarvikfunction& F) { return [&F]() -> const TTarvikfunction* { return &F; }; };
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    return {
        {"user function", s("x^2+a"), s("x^2+a"), in(UserFunctions[1])},
        {"function", s("f(x)+1.5"), s("f(x)+1.5"), in(YfxFunctions[2].equation)},
        {"relation", s("x^2+y^2 = 4"), s("x^2+y^2 = 4"), in(CfnFunctions[1].equationO)},
        {"point coordinate", s("1.25"), s("1.25"), in(PntFunctions[1].px)},
        {"curve range", s("2Pi"), s("2Pi"), in(PntFunctions[9].PrmHighStr)},
        {"parameter definition", s("1 1 0.1 1 0 1 a*2"), s("a*2"), in(Parameters[5].Defprm)},
        {"value list", s("1 f(2)"), s("f(2)"), in(YvalueFunction)},
        {"interval", s("1 -Pi"), s("-Pi"), in(Iinterval.Sfunc)},
        {"table formula", s("x*2"), s("x*2"), in(TableFunction)},
        {"script", s("#a := 1"), s("1"), [] { return nullptr; }},
    };
}

class HostileFormulaOpen : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
        saved = ProjectHooks();
        ProjectHooks().SetBG = [](const QString&) {};
        ProjectHooks().LoadAfterImages = [](const QString&) {};
        graph = std::make_unique<TGraphAreaForm>();
        console = std::make_unique<TMainConsole>(graph.get());
        ASSERT_TRUE(dir.isValid());
        QFile file(
            QDir(ProgramFolder).filePath(QStringLiteral("fixtures/projects/every_section.tvk")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TProjectEncoding encoding;
        fixture = ProjectFileLines(file.readAll(), encoding);
    }
    void TearDown() override {
        console.reset();
        graph.reset();
        ProjectHooks() = saved;
        ProjectPath.clear();
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
        ProjectModified = false;
    }

    // Opens the fixture with the slot's formula replaced by Text; true when it opened.
    bool OpenWith(const Slot& slot, const QString& text) {
        QStringList lines = fixture;
        const qsizetype at = lines.indexOf(slot.line);
        EXPECT_GE(at, 0) << slot.name;
        if (at < 0) return false;
        lines[at].chop(slot.formula.size());
        lines[at] += text;
        const QString path = dir.filePath(QStringLiteral("hostile.tvk"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write(ProjectFileBytes(lines));
        file.close();
        return OpenProjectByName(console.get(), path);
    }

    // Opens the project with each text in the slot: it opens, the text is kept in its slot and
    // refused there, and the formulas of other slots compile.
    void ExpectRefusedAndKept(const Slot& slot, const QString& text) {
        SCOPED_TRACE(std::string(slot.name) + ", " + std::to_string(text.size()) + " characters");
        ScriptedMessages answers(mrOk);
        ASSERT_TRUE(OpenWith(slot, text));
        if (const TTarvikfunction* F = slot.stored()) {
            EXPECT_TRUE(F->TextType == text);
            EXPECT_TRUE(F->ExecType.empty());
            EXPECT_TRUE(answers.shown.isEmpty());
        } else {
            EXPECT_TRUE(MemoLines.contains(QStringLiteral("#a := ") + text));
            ASSERT_EQ(answers.shown.size(), 1);
            EXPECT_TRUE(answers.shown[0].startsWith(QStringLiteral("無効な式です : ")));
            // The message quotes no more of the line than a formula may hold.
            EXPECT_LE(answers.shown[0].size(), MaxFormulaLength + 10);
        }
        EXPECT_FALSE(UserFunctions[3].ExecType.empty());          // sin(x)*cos(y)
        EXPECT_FALSE(YfxFunctions[20].equation.ExecType.empty()); // tan(x)
        EXPECT_FALSE(CfnFunctions[3].equation.ExecType.empty());  // y < x and x > 0
    }

    TProjectHooks saved;
    std::unique_ptr<TGraphAreaForm> graph;
    std::unique_ptr<TMainConsole> console;
    QTemporaryDir dir;
    QStringList fixture;
};

QString Nested(int depth) {
    return QString(depth, u'(') + u'x' + QString(depth, u')');
}

// The slots hold what the test expects before anything is replaced.
TEST_F(HostileFormulaOpen, FixtureSlotsHoldTheirFormulas) {
    ScriptedMessages answers(mrOk);
    const Slot plain{"none", fixture[0], QString(), [] { return nullptr; }};
    ASSERT_TRUE(OpenWith(plain, QString()));
    for (const Slot& slot : FormulaSlots())
        if (const TTarvikfunction* F = slot.stored()) {
            // The lexer writes "*" as the dot.
            EXPECT_EQ(F->TextType, QString(slot.formula).replace(u'*', u'·')) << slot.name;
            EXPECT_FALSE(F->ExecType.empty()) << slot.name;
        }
}

// A formula nested 10,000 deep once overflowed the stack while its row was typeset.
TEST_F(HostileFormulaOpen, DeeplyNestedFormulaInEverySlot) {
    for (const Slot& slot : FormulaSlots()) ExpectRefusedAndKept(slot, Nested(10000));
}

// A formula a million characters long once took minutes to compile.
TEST_F(HostileFormulaOpen, MillionCharacterFormulaInEverySlot) {
    const QString sum = QStringLiteral("x+").repeated(500000) + u'x';
    for (const Slot& slot : FormulaSlots()) ExpectRefusedAndKept(slot, sum);
}

TEST_F(HostileFormulaOpen, NestedUnclosedAndLongFormulasOfAFunction) {
    const Slot function = FormulaSlots()[1];
    for (const QString& text :
         {Nested(100000), QString(100000, u'('), QStringLiteral("sin(").repeated(100000),
          QString(10 * 1024 * 1024, u'x')})
        ExpectRefusedAndKept(function, text);
}

} // namespace
