// Running compiled script subs: variables, loops, calls, assignments to points and cells,
// breaking off and the guards of the call chain.
#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/data_table.h"
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "engine/compile_entry.h"
#include "platform/input_state.h"
#include "script/macro_compile.h"
#include "script/macro_interpreter.h"
#include "script/macro_state.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_messages.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int A = 8; // the slot of point A

class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        ResizeDataTable();
        // No view: each redraw of a script counts once, through the data panel's update.
        savedScale = MainScale;
        MainScale = nullptr;
        MacroCommands.Init();
        MainConsole().Repaint = [this] { ++redraws; };
    }
    void TearDown() override {
        MainConsole().Repaint = [] {};
        GraphAreaForm().GetCaption = [] { return QString(); };
        GraphAreaForm().SetCaption = [](const QString&) {};
        MacroCommands.Init();
        ClearInputState();
        MainScale = savedScale;
    }

    // Compiles the note list and runs its first sub as its button does.
    void Run(const QStringList& memo) {
        ASSERT_TRUE(CompileMacroText(memo)) << messages.shown.join(u'|').toStdString();
        RunMacroSub(0);
    }

    static Extended Param(int i) { return Parameters[i].value; }

    ScriptedMessages messages;
    ScaleT* savedScale = nullptr;
    int redraws = 0;
    std::vector<int> rowTexts;
    const TDocumentObserver pointTexts{[this](const TDocumentNotice& n) {
        if (n.change == TDocumentChange::PointText) rowTexts.push_back(n.index);
    }};
};

// Parameter slots.
constexpr int pa = 1, pb = 2, pc = 3, pd = 4, pk = 14;

TEST_F(ScriptRun, ButtonRunSeesUndefinedVariablesAndConditionsHoldWhenDefined) {
    Run({"#// t", "#If x > 0 Then a := 5", "#x := x + 1", "#If x > -1000 Then b := 7",
         "#If 0 Then c := 3", "#If 1/0 Then d := 3 Else d := 4"});
    EXPECT_EQ(Param(pa), 1);
    EXPECT_EQ(Param(pb), 1);
    EXPECT_EQ(Param(pc), 3);
    EXPECT_EQ(Param(pd), 4);
    EXPECT_FALSE(MacroRunning);
    EXPECT_EQ(MacroDepth, 0);
}

TEST_F(ScriptRun, Loops) {
    const struct {
        QStringList body;
        Extended a, b;
    } cases[] = {
        {{"#a := 0", "#For b := 1 to 3", "#a := a + b", "#Next"}, 6, 3},
        {{"#a := 0", "#For b := 3 to 1", "#a := a + 1", "#Next"}, 0, 2},
        {{"#a := 0", "#For b := 0 to 1 Step 0.25", "#a := a + 1", "#Next"}, 5, 1},
        {{"#a := 0", "#For b := 3 to 1 Step -1", "#a := a + b", "#Next"}, 6, 1},
        {{"#x := 0", "#While x < 5", "#x := x + 1", "#Wend", "#a := x", "#b := 0"}, 5, 0},
        {{"#a := 0", "#b := 0", "#For x := 1 to 3", "#For y := 1 to 2", "#a := a + 1", "#Next",
          "#b := b + x", "#Next"},
         6, 6},
        {{"#a := 3", "#End", "#a := 4"}, 3, 1},
    };
    for (const auto& t : cases) {
        Parameters[pb].value = 1;
        Run(QStringList{"#// t"} + t.body);
        EXPECT_EQ(Param(pa), t.a) << t.body.join(u'|').toStdString();
        EXPECT_EQ(Param(pb), t.b) << t.body.join(u'|').toStdString();
    }
    // A Wend without While, even as the first line, does nothing.
    Run({"#Wend", "#a := 9"});
    EXPECT_EQ(Param(pa), 9);
}

TEST_F(ScriptRun, CallsPassPointsAsTwoVariablesAndKeepTheCallersOwn) {
    const QStringList callee{"", "#// callee", "#a := x", "#b := y", "#c := z", "#d := w",
                             "#x := 100"};
    const struct {
        const char* call;
        Extended a, b, c, d;
    } cases[] = {
        {"#Call(callee, (1, 2), (3, 4))", 1, 2, 3, 4},
        {"#Call(callee, (1, 2), 3)", 1, 2, 3, 0},
        {"#Call(callee, 5, 6, (7, 8))", 5, 6, 7, 8},
        {"#Call(callee)", 0, 0, 0, 0},
        {"#_callee(1/0, 2)", 0, 2, 0, 0},
    };
    for (const auto& t : cases) {
        Run(QStringList{"#// main", "#x := 5", QString::fromUtf8(t.call), "#k := x"} + callee);
        EXPECT_EQ(Param(pa), t.a) << t.call;
        EXPECT_EQ(Param(pb), t.b) << t.call;
        EXPECT_EQ(Param(pc), t.c) << t.call;
        EXPECT_EQ(Param(pd), t.d) << t.call;
        EXPECT_EQ(Param(pk), 5) << t.call; // the caller's x is its own
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ScriptRun, ASubCallingItselfStopsOnTheTwentySecondLevel) {
    Run({"#// r", "#Inc(a)", "#Call(r)", "#b := 5"});
    EXPECT_EQ(messages.shown, QStringList{"スクリプトのネストが深すぎます"});
    EXPECT_EQ(Param(pa), 22);
    EXPECT_EQ(Param(pb), 1);
    EXPECT_EQ(redraws, 21); // every level redraws on its way out
    EXPECT_EQ(MacroDepth, 0);
    EXPECT_FALSE(MacroRunning);
}

TEST_F(ScriptRun, ASubThatDidNotCompileDoesNotRun) {
    EXPECT_FALSE(CompileMacroText({"#// bad", "#a := 2", "#b := ("}));
    messages.shown.clear();
    RunMacroSub(0);
    EXPECT_EQ(messages.shown, QStringList{"無効なスクリプト"});
    EXPECT_EQ(Param(pa), 1);
}

// Held Esc asks after every line; the graph window's caption names the running sub and comes
// back when the run is broken off.
TEST_F(ScriptRun, HeldEscapeAsksAfterEveryLine) {
    ScriptedMessages answers({mrCancel, mrCancel, mrCancel, mrCancel, mrOk});
    QString caption = QStringLiteral("Title");
    QStringList captions;
    GraphAreaForm().GetCaption = [&] { return caption; };
    GraphAreaForm().SetCaption = [&](const QString& c) { captions << (caption = c); };
    SetKeyDown(vk::Escape, true);
    Run({"#// t", "#a := 0", "#While a < 100", "#Inc(a)", "#Wend"});
    EXPECT_EQ(captions, (QStringList{"t : ESCキーで中断", "Title"}));
    // Asked after the title, a := 0, While, Inc(a) and Wend: the fifth answer stops the loop.
    EXPECT_EQ(answers.shown, QStringList(5, QStringLiteral("実行を中断しますよ")));
    EXPECT_EQ(answers.buttons.back(), mbOK | mbCancel);
    EXPECT_EQ(Param(pa), 1);
    EXPECT_EQ(redraws, 5); // the picture is brought up to date before each question
}

// A tap of Esc or F1 whose press and release the wait's event loop takes before the interpreter
// looks stops the loop as a held key does; Cancel goes on, and the tap is not asked about again.
TEST_F(ScriptRun, ATapDuringAWaitStopsTheLoop) {
    FakeClock clock;
    InstallInputStateFilter();
    QObject target;
    const auto tap = [&target](Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &press);
        QCoreApplication::sendEvent(&target, &release);
    };
    const QStringList loop{"#// spin", "#a := 0",    "#While a < 20",
                           "#Inc(a)",  "#Wait(100)", "#Wend"};
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_F1}) {
        ScriptedMessages answers(mrOk);
        QTimer::singleShot(0, &target, [&] { tap(key); });
        Run(loop);
        EXPECT_EQ(answers.shown, QStringList{"実行を中断しますよ"}) << key;
        EXPECT_EQ(Param(pa), 1) << key;
    }
    // Cancel: the loop runs to its end, asked once.
    ScriptedMessages cancel(mrCancel);
    QTimer::singleShot(0, &target, [&] { tap(Qt::Key_Escape); });
    Run(loop);
    EXPECT_EQ(cancel.shown, QStringList{"実行を中断しますよ"});
    EXPECT_EQ(Param(pa), 20);
    // A tap before the script starts is no stop of it.
    tap(Qt::Key_Escape);
    Run(loop);
    EXPECT_EQ(cancel.shown.size(), 1);
}

TEST_F(ScriptRun, AssignmentsRewritePointFormulas) {
    Run({"#// p", "#A.x := 0.00001", "#A.y := 10^20", "#Q := (2, -3)", "#P(3, 1) := 4",
         "#P(2.5, 2) := 6", "#P(23, 1) := 7", "#A.r := 2"});
    EXPECT_EQ(PntFunctions[A].px.TextType, QStringLiteral("0"));
    EXPECT_EQ(PntFunctions[A].Py.TextType, QStringLiteral("1·10^(20)"));
    EXPECT_EQ(PntFunctions[A].Pr.TextType, QStringLiteral("2"));
    EXPECT_EQ(PntFunctions[2].pV.TextType, QStringLiteral("(2,6)"));
    EXPECT_EQ(PntFunctions[3].px.TextType, QStringLiteral("4"));
    EXPECT_FALSE(PntFunctions[A].px.ExecType.empty());
    EXPECT_TRUE(PointRowMarks[A]);
    EXPECT_TRUE(PointRowMarks[2]);
    EXPECT_EQ(redraws, 0); // nothing is drawn before a drawing command

    // A Draw re-renders the marked rows once and clears the marks.
    Run({"#// p", "#B.x := 1", "#Draw"});
    EXPECT_EQ(rowTexts, std::vector<int>{9});
    EXPECT_FALSE(PointRowMarks[9]);
    EXPECT_EQ(redraws, 1);

    // A member assignment rewrites only its own coordinate in the point's text.
    const struct {
        const char* line;
        const char* pV;
    } members[] = {{"#A.x := 4", "(4,2)"}, {"#A.y := 4", "(1,4)"}};
    for (const auto& m : members) {
        Run({"#// p", "#A := (1, 2)", QString::fromUtf8(m.line)});
        EXPECT_EQ(PntFunctions[A].pV.TextType, QString::fromUtf8(m.pV)) << m.line;
    }
}

TEST_F(ScriptRun, AssignmentsToCells) {
    Run({"#// c", "#Cells(1, 2) := 5", "#Cells(2) := 6", "#Cells(0, 1) := 7", "#Cells(201, 1) := 8",
         "#CellsP(3) := (1, 2)", "#CellsP(4, 1) := 9", "#Cells(5, 10) := (3, 4)"});
    EXPECT_EQ(GTable[1][2].value, 5);
    EXPECT_TRUE(GTable[2][1].effective);
    EXPECT_EQ(GTable[2][1].value, 6);
    EXPECT_FALSE(GTable[0][1].effective && GTable[0][1].value == 7);
    EXPECT_EQ(GTable[3][1].value, 1);
    EXPECT_EQ(GTable[3][2].value, 2);
    EXPECT_FALSE(GTable[4][1].effective); // CellsP needs a pair
    EXPECT_EQ(GTable[5][10].value, 3);    // the second part has no column left
}

TEST_F(ScriptRun, ALoopDrawsEachStepAndFillsTheCells) {
    Run({"#// table of squares", "#For b := 1 to 3", "#Cells(b, 1) := b", "#Cells(b, 2) := b*b",
         "#Draw", "#Next"});
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(GTable[row][1].value, row);
        EXPECT_EQ(GTable[row][2].value, row * row);
    }
    EXPECT_FALSE(GTable[4][1].effective);
    EXPECT_EQ(redraws, 3); // one Draw a pass
}

TEST_F(ScriptRun, IncAndDec) {
    PntFunctions[A].px.TextType = QStringLiteral("1");
    ASSERT_TRUE(CompileFormulaText(PntFunctions[A].px, A));
    Run({"#// i", "#Inc(a)", "#Dec(b, 0.5)", "#x := 1", "#Inc(x, 2)", "#c := x", "#Inc(A.x, 2)",
         "#Inc(Cells(1, 1))", "#Dec(d, 1/0)"});
    EXPECT_EQ(Param(pa), 2);
    EXPECT_EQ(Param(pb), 0.5);
    EXPECT_EQ(Param(pc), 3);
    EXPECT_EQ(Param(pd), 1);
    EXPECT_EQ(PntFunctions[A].px.TextType, QStringLiteral("3"));
    EXPECT_FALSE(GTable[1][1].effective);
}

// Rebuilding the store while a sub waits (the note window's apply) stops the running chain
// instead of running lines that no longer exist.
TEST_F(ScriptRun, RebuildingTheStoreUnderARunningSubStopsIt) {
    const TDocumentObserver rebuild([](const TDocumentNotice& n) {
        if (n.change == TDocumentChange::ParameterStep) CompileMacroText({"#// other", "#c := 3"});
    });
    Run({"#// main", "#SetStepSize(a, 0.5)", "#b := 2"});
    EXPECT_EQ(Param(pb), 1);
    EXPECT_EQ(Param(pc), 1);
    EXPECT_FALSE(MacroRunning);
    EXPECT_EQ(MacroDepth, 0);
    EXPECT_TRUE(messages.shown.isEmpty());
}

} // namespace
