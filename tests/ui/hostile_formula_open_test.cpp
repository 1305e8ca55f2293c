// Opening a mailed project whose formula is nested or long past any typed formula, through the
// data panel's open command, which reads the file, compiles every formula, compiles the scripts
// and draws the rows: the project opens, that formula is refused and kept as written, the
// formulas around it compile as before, and the other rows show. Each formula slot of the
// every-section fixture is tried.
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
#include "engine/formula_typesetter.h"
#include "graphwindow/graph_area_form.h"
#include "links/project_hooks.h"
#include "platform/bitmap.h"
#include "platform/settings_store.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/test_time_bound.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A line of the fixture that holds a formula, and where the reader puts that formula.
struct Slot {
    const char* name;
    QString line;    // the fixture's line
    QString formula; // the formula in it, replaced by the hostile text
    std::function<const TTarvikfunction*()> stored;
    QString where; // as the message at the opening names it
    // Where an earlier line reads the same: the line `offset` lines after the first `after`.
    const char* after = nullptr;
    int offset = 0;
};

// The index of the slot's line in the fixture's lines; -1 where it is not there.
qsizetype LineOf(const QStringList& lines, const Slot& slot) {
    if (!slot.after) return lines.indexOf(slot.line);
    const qsizetype after = lines.indexOf(QString::fromUtf8(slot.after));
    const qsizetype at = after + slot.offset;
    return after >= 0 && at < lines.size() && lines[at] == slot.line ? at : -1;
}

std::vector<Slot> FormulaSlots() {
    auto in = [](TTarvikfunction& F) { return [&F]() -> const TTarvikfunction* { return &F; }; };
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    return {
        {"user function", s("x^2+a"), s("x^2+a"), in(UserFunctions[1]), s("関数 f")},
        {"function", s("f(x)+1.5"), s("f(x)+1.5"), in(YfxFunctions[2].equation), s("y2")},
        {"relation", s("x^2+y^2 = 4"), s("x^2+y^2 = 4"), in(CfnFunctions[1].equationO), s("C1")},
        {"point coordinate", s("1.25"), s("1.25"), in(PntFunctions[1].px), s("点 P の x")},
        {"curve range", s("2Pi"), s("2Pi"), in(PntFunctions[9].PrmHighStr),
         s("点 B の範囲の終わり")},
        {"parameter definition", s("1 1 0.1 1 0 1 a*2"), s("a*2"), in(Parameters[5].Defprm),
         s("パラメータ m")},
        {"value list", s("1 f(2)"), s("f(2)"), in(YvalueFunction), s("値の表示の式")},
        {"interval", s("1 -Pi"), s("-Pi"), in(Iinterval.Sfunc), s("積分区間の始め")},
        {"table formula", s("x*2"), s("x*2"), in(TableFunction), s("データ表の式")},
        {"script", s("#a := 1"), s("1"), [] { return nullptr; }, {}},
        // Every other place a formula can sit: each part of a point, each end of the interval
        // and each formula of the value table.
        {"point y", s("a"), s("a"), in(PntFunctions[1].Py), s("点 P の y"), "P", 4},
        {"circle radius", s("2"), s("2"), in(PntFunctions[3].Pr), s("点 R の r"), "R", 5},
        {"curve range start", s("0"), s("0"), in(PntFunctions[9].prmLowStr),
         s("点 B の範囲の始め"), "B", 6},
        {"interval end", s("1 Pi/2"), s("Pi/2"), in(Iinterval.Efunc), s("積分区間の終わり")},
        {"value table 1", s("y1"), s("y1"), in(YvalueFunctions[1]), s("値の表の式 1"),
         "Yvalue Function List", 2},
        {"value table 2", s("y2"), s("y2"), in(YvalueFunctions[2]), s("値の表の式 2"),
         "Yvalue Function List", 3},
        {"value table 3", s("y3"), s("y3"), in(YvalueFunctions[3]), s("値の表の式 3"),
         "Yvalue Function List", 4},
        {"value table 4", s("y2"), s("y2"), in(YvalueFunctions[4]), s("値の表の式 4"),
         "Yvalue Function List", 5},
        {"value table 5", s("y5"), s("y5"), in(YvalueFunctions[5]), s("値の表の式 5"),
         "Yvalue Function List", 6},
        {"value table 6", s("y6"), s("y6"), in(YvalueFunctions[6]), s("値の表の式 6"),
         "Yvalue Function List", 7},
    };
}

class HostileFormulaOpen : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
        saved = ProjectHooks();
        ProjectHooks().SetBG = [](const QString&) {};
        ProjectHooks().LoadAfterImages = [](const QString&, const QString&) {};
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
        const qsizetype at = LineOf(lines, slot);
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

    // The message at the opening of a project whose formula at `where` is refused for `why`.
    QString PastLimits(const QString& where, const QString& why) const {
        return QStringLiteral("制限を超える式があります。式は書かれたまま残り、保存されます\n") +
               dir.filePath(QStringLiteral("hostile.tvk")) + u'\n' + where + QStringLiteral(": ") +
               why;
    }

    // Opens the project with each text in the slot: it opens, the text is kept in its slot and
    // refused there, the refusal is named with the file and the cause, and the formulas of other
    // slots compile.
    void ExpectRefusedAndKept(const Slot& slot, const QString& text) {
        SCOPED_TRACE(std::string(slot.name) + ", " + std::to_string(text.size()) + " characters");
        ScriptedMessages answers(mrOk);
        ASSERT_TRUE(OpenWith(slot, text));
        if (const TTarvikfunction* F = slot.stored()) {
            EXPECT_TRUE(F->TextType == text);
            EXPECT_TRUE(F->ExecType.empty());
            const QString why =
                text.size() > MaxFormulaLength ? FormulaTooLongMessage() : FormulaTooDeepMessage();
            EXPECT_EQ(answers.shown, QStringList{PastLimits(slot.where, why)});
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

    // Per kind panel, the names of the rows it shows from top to bottom, every panel shown as
    // View > パネル表示 > すべて shows them. A row past its panel's bottom edge is out of sight.
    std::vector<std::string> SeenRows() {
        QAction* all = console->findChild<QAction*>(QStringLiteral("NSall"));
        if (all) all->trigger();
        EXPECT_NE(all, nullptr);
        std::vector<std::string> seen;
        for (int i = 1; i <= KindPanels; ++i) {
            const QWidget* panel = console->Spanel[i];
            std::vector<std::pair<int, QString>> rows;
            for (const QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                QString name;
                if (const auto* b = qobject_cast<const QAbstractButton*>(w))
                    name = b->text();
                else if (const auto* l = qobject_cast<const QLabel*>(w))
                    name = l->text();
                if (!name.isEmpty() && w->isVisibleTo(panel) &&
                    panel->rect().contains(w->geometry()))
                    rows.emplace_back(w->y(), name.trimmed());
            }
            std::stable_sort(rows.begin(), rows.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            QStringList names;
            for (const auto& row : rows) names << row.second;
            seen.push_back(names.join(QStringLiteral(", ")).toStdString());
        }
        return seen;
    }

    TProjectHooks saved;
    std::unique_ptr<TGraphAreaForm> graph;
    std::unique_ptr<TMainConsole> console;
    QTemporaryDir dir;
    QStringList fixture;
};

QString Nested(int depth, QChar inner = u'x') {
    return QString(depth, u'(') + inner + QString(depth, u')');
}

// Whether the tokens are drawn as their plain text, red where a formula is highlighted, rather
// than typeset; the width they are drawn to.
bool DrawnAsPlainText(const std::u16string& tokens, int* drawnWidth = nullptr) {
    TBitmap picture(120, 40);
    picture.Fill(clWhite);
    int width = 0, top = 0, bottom = 0;
    DrawFormulaAt(picture.Canvas(), 2, 2, 12, clBlack, true, tokens, width, top, bottom, true,
                  true);
    if (drawnWidth) *drawnWidth = width;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if ((picture.Image().pixel(x, y) & 0xFFFFFF) == 0xFF0000) return true;
    return false;
}

// The slots hold what the test expects before anything is replaced.
TEST_F(HostileFormulaOpen, FixtureSlotsHoldTheirFormulas) {
    ScriptedMessages answers(mrOk);
    const Slot plain{"none", fixture[0], QString(), [] { return nullptr; }, {}};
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

// A formula of the length limit opens, compiles and is typeset in every slot, as one typed on
// the keypad; one character more is refused and kept.
TEST_F(HostileFormulaOpen, FormulaOfTheLengthLimitInEverySlot) {
    TestTimeBound::Allow(std::chrono::seconds(600)); // the longest formulas, typeset in every slot
    const QString sum = QStringLiteral("a+").repeated(MaxFormulaLength / 2 - 1);
    const QString atLimit = sum + QStringLiteral("12");
    const QString pastLimit = sum + QStringLiteral("123");
    ASSERT_EQ(atLimit.size(), MaxFormulaLength);
    for (const Slot& slot : FormulaSlots()) {
        SCOPED_TRACE(slot.name);
        ScriptedMessages answers(mrOk);
        ASSERT_TRUE(OpenWith(slot, atLimit));
        EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').left(80).toStdString();
        if (const TTarvikfunction* F = slot.stored()) {
            EXPECT_TRUE(F->TextType == atLimit);
            EXPECT_FALSE(F->ExecType.empty());
            // Typeset whole: wider than without its last digit.
            int whole = 0, shorter = 0;
            EXPECT_FALSE(DrawnAsPlainText(F->DispType, &whole));
            DrawnAsPlainText(F->DispType.substr(0, F->DispType.size() - 1), &shorter);
            EXPECT_GT(whole, shorter);
        } else {
            EXPECT_TRUE(MemoLines.contains(QStringLiteral("#a := ") + atLimit));
        }
        ExpectRefusedAndKept(slot, pastLimit);
        if (const TTarvikfunction* F = slot.stored()) {
            EXPECT_TRUE(DrawnAsPlainText(F->DispType));
        }
    }
}

// A formula nested as deep as a formula may be opens and compiles in every slot without a word;
// one level more is refused, named at the opening and kept as written, and a save writes it back
// as it was: the lesson opened again holds it and names it again.
TEST_F(HostileFormulaOpen, FormulaOfTheNestingLimitInEverySlot) {
    TestTimeBound::Allow(std::chrono::seconds(600)); // the deepest formulas, saved and read again
    for (const Slot& slot : FormulaSlots()) {
        SCOPED_TRACE(slot.name);
        {
            ScriptedMessages answers(mrOk);
            ASSERT_TRUE(OpenWith(slot, Nested(MaxFormulaNesting, u'1')));
            EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
            if (const TTarvikfunction* F = slot.stored()) {
                EXPECT_FALSE(F->ExecType.empty());
            }
        }
        const QString past = Nested(MaxFormulaNesting + 1, u'1');
        ExpectRefusedAndKept(slot, past);
        const TTarvikfunction* F = slot.stored();
        if (!F) continue;
        ScriptedMessages answers(mrOk);
        ASSERT_TRUE(SaveProject());
        NewProject();
        ASSERT_TRUE(OpenProjectByName(console.get(), dir.filePath(QStringLiteral("hostile.tvk"))));
        EXPECT_TRUE(F->TextType == past);
        EXPECT_EQ(answers.shown, QStringList{PastLimits(slot.where, FormulaTooDeepMessage())});
    }
}

// Ten refused formulas are each named, with nothing after them; eleven are named by the first ten
// and a count of the rest.
TEST_F(HostileFormulaOpen, ManyRefusedFormulasAreNamedByTheFirstTen) {
    const QString past = Nested(MaxFormulaNesting + 1);
    for (const int refused : {10, 11}) {
        SCOPED_TRACE(refused);
        QStringList lines = fixture;
        // The empty formula lines of the explicit functions, each followed by its properties.
        QStringList named;
        qsizetype at = lines.indexOf(QStringLiteral("y = f(x)")) + 2;
        for (int slot = 1; slot <= 20 && named.size() < refused; ++slot, at += 2)
            if (lines[at].isEmpty()) {
                lines[at] = past;
                named << QStringLiteral("y%1").arg(slot);
            }
        ASSERT_EQ(named.size(), refused);
        const QString path = dir.filePath(QStringLiteral("hostile.tvk"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ProjectFileBytes(lines));
        file.close();
        ScriptedMessages answers(mrOk);
        ASSERT_TRUE(OpenProjectByName(console.get(), path));
        QStringList expected;
        for (qsizetype i = 0; i < 10; ++i)
            expected << named[i] + QStringLiteral(": ") + FormulaTooDeepMessage();
        if (refused > 10) expected << QStringLiteral("ほか %1 個").arg(refused - 10);
        ASSERT_EQ(answers.shown.size(), 1);
        EXPECT_EQ(answers.shown[0].split(u'\n').mid(2), expected);
    }
}

TEST_F(HostileFormulaOpen, NestedUnclosedAndLongFormulasOfAFunction) {
    const Slot function = FormulaSlots()[1];
    for (const QString& text :
         {Nested(100000), QString(100000, u'('), QStringLiteral("sin(").repeated(100000),
          QString(10 * 1024 * 1024, u'x')})
        ExpectRefusedAndKept(function, text);
}

// A formula of the file that does not compile has no row and its slot is the one the add button
// opens, with the text as written. It kept its place in the display order, and the rows after it
// were put below the panel's bottom edge: a function panel showed no row at all.
TEST_F(HostileFormulaOpen, TheRowsAfterAFormulaThatDoesNotCompileStayInSight) {
    ScriptedMessages answers(mrOk);
    const Slot plain{"none", fixture[0], QString(), [] { return nullptr; }, {}};
    ASSERT_TRUE(OpenWith(plain, QString()));
    const std::vector<std::string> expected = SeenRows();
    ASSERT_EQ(expected[0], "作成, 関数, y2=, y20=");
    ASSERT_EQ(expected[1], "作成, 関係式, C1:, C3:");
    ASSERT_EQ(expected[5], "作成, 関数定義, f(x)=, h(x,y)=, f5(x,y,z)=");

    struct Case {
        std::size_t slot;  // in FormulaSlots()
        std::size_t panel; // in SeenRows()
        const char* seen;
        const int* addNo;
    };
    const Case cases[] = {
        {1, 0, "作成, 関数, y20=", &console->AddYfxNo},
        {2, 1, "作成, 関係式, C3:", &console->AddCfnNo},
        {0, 5, "作成, 関数定義, h(x,y)=, f5(x,y,z)=", &console->AddUsrNo},
    };
    const QString sum = QStringLiteral("x+").repeated(MaxFormulaLength / 2 - 1);
    const QString texts[] = {
        QStringLiteral("(((x+"),
        Nested(MaxFormulaNesting + 1),
        sum + QStringLiteral("100"), // one past the length limit
    };
    const std::vector<Slot> formulaSlots = FormulaSlots();
    for (const Case& c : cases)
        for (const QString& text : texts) {
            const Slot& slot = formulaSlots[c.slot];
            SCOPED_TRACE(std::string(slot.name) + ", " + text.left(12).toStdString() + ", " +
                         std::to_string(text.size()) + " characters");
            answers.shown.clear();
            ASSERT_TRUE(OpenWith(slot, text));
            std::vector<std::string> seen = expected;
            seen[c.panel] = c.seen;
            EXPECT_EQ(SeenRows(), seen);
            EXPECT_EQ(*c.addNo, 1);
            // Only a formula past a limit is named.
            EXPECT_EQ(answers.shown.size(), text == texts[0] ? 0 : 1);
        }
}

// A script that does not compile leaves the project without scripts: the buttons of the scripts
// of the project open before go too, and do not stay half hidden under the notes panel's edge.
TEST_F(HostileFormulaOpen, AScriptThatDoesNotCompileLeavesNoScriptButton) {
    ScriptedMessages answers(mrOk);
    const Slot plain{"none", fixture[0], QString(), [] { return nullptr; }, {}};
    ASSERT_TRUE(OpenWith(plain, QString()));
    ASSERT_EQ(SeenRows()[6], "編集, ノート, go");
    ASSERT_TRUE(OpenWith(FormulaSlots()[9], QStringLiteral("(((x+")));
    EXPECT_EQ(SeenRows()[6], "編集, ノート");
    for (int k = console->SBScript.Low(); k <= console->SBScript.High(); ++k)
        if (const QWidget* b = console->SBScript[k]) {
            EXPECT_TRUE(b->isHidden()) << k;
        }
    EXPECT_EQ(answers.shown.size(), 1);
}

} // namespace

