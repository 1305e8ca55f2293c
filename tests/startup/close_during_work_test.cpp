// The program's windows closed while work they started runs, with the window's own close as the
// window manager asks for it: the close stops the work, which stores nothing from then on, and is
// carried out once the work's handler has returned, so that no handler writes into a window
// deleted under it. Each row runs in a process of its own, under the sanitizers of the test build.
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/message_dialog.h"
#include "core/object_lookup.h"
#include "datapanel/param_panel.h"
#include "datapanel/prm_list.h"
#include "dialogs/calc_form.h"
#include "dialogs/cfx_property.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/integral_window.h"
#include "dialogs/options_dialog.h"
#include "dialogs/value_window.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/eval_stop.h"
#include "links/graph_window_query.h"
#include "links/row_editors.h"
#include "notes/doc_form.h"
#include "notes/table_grid.h"
#include "platform/input_state.h"
#include "script/macro_compile.h"
#include "script/table_model.h"
#include "tests/startup/program_windows_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hang_guard.h"
#include "tests/support/stored_state.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <string>

namespace {

// Its value, were it stored or shown, would be 1 however the sum ends.
const QString Slow = QStringLiteral("max(Sum(k,1,1000000000,k),1)");
const QString Quit = QStringLiteral("このまま終了してもよろしいですか");

// What is stored at a moment inside the sum, whose variable k holds the pass meanwhile.
StoredState StoredInsideTheSum(Extended kOutside) {
    Extended& k = Parameters[ParamIndexOfLetter(QStringLiteral("k"))].value;
    const Extended pass = k;
    k = kOutside;
    StoredState s = StoredNow();
    k = pass;
    return s;
}

class CloseDuringWork;

struct Row {
    const char* name;
    // Brings the windows to where the action starts.
    std::function<void(CloseDuringWork&)> prepare;
    // The action; it returns once its work has ended.
    std::function<void(CloseDuringWork&)> act;
    // The window closed while the work runs.
    std::function<QWidget*()> closed;
    // Whether the work the close is meant for has begun, once an evaluation runs.
    std::function<bool()> begun = [] { return true; };
    // Undo steps the action records once its work is over.
    int undoStepsAfter = 0;
    // The action stores more of its own once its work is over (O K applies its later pages).
    bool storesAfterItsWork = false;
    // Input that comes while the work runs, held behind it: posted just before the close.
    std::function<void(CloseDuringWork&)> heldBehind = [](CloseDuringWork&) {};
    // The window is closed again while the work runs, and once more while its question is up.
    bool closedAgain = false;
};

// A modal dialog's run, driven from inside it as the user would once it is up.
void WhileUp(const std::function<void()>& Open, const std::function<void()>& Inside) {
    QTimer::singleShot(0, Inside);
    Open();
}

class CloseDuringWork : public ProgramWindows, public ::testing::WithParamInterface<int> {
public:
    using ProgramWindows::console;
    using ProgramWindows::graph;

    void TearDown() override {
        SetMsgBoxResponder(nullptr);
        CloseDocForm();
        ProgramWindows::TearDown();
    }

    static void Yfx(int n, const QString& text) {
        TEquationFunction& y = YfxFunctions[n];
        y.equation.TextType = text;
        ASSERT_TRUE(CompileFormulaText(y.equation, KindExplicit));
        y.visible = true;
    }
    // y1 slow to draw, so that a redraw computes for minutes; on the table, it is drawn again when
    // the table changes.
    static void SlowGraph(bool onTheTable) {
        Yfx(1, (onTheTable ? QStringLiteral("x+0*Cells(1,1)*") : QStringLiteral("x+0*")) + Slow);
    }

    // The note window on its table page, `text` typed into cell (1, 1).
    TdocForm& TypedCell(const QString& text) {
        RowEditors().ShowDocForm();
        TdocForm& w = *NoteWindow();
        w.pagecontrol1->setCurrentWidget(w.TabSheet2);
        grid = w.StringGrid1;
        grid->setFocus();
        grid->SetCurrent(1, 1);
        for (const QChar ch : text) QTest::keyClicks(Focus(), ch);
        return w;
    }
    QWidget* Focus() const { return grid->Editor() ? static_cast<QWidget*>(grid->Editor()) : grid; }

    // The keypad, up as a modal dialog, sends the slow formula.
    static void SendSlow() {
        Keypad()->Editcalc->setText(Slow);
        QTest::keyClick(Keypad()->Editcalc, Qt::Key_Return);
    }

    // The options dialog's O K with a new view: every curve is drawn again.
    void NewViewInTheOptions() {
        WhileUp([this] { console->menuoption->trigger(); },
                [] {
                    auto* d = dynamic_cast<TDetailForm*>(QApplication::activeModalWidget());
                    ASSERT_NE(d, nullptr);
                    d->BoundEdits[1]->setText(QStringLiteral("7"));
                    QTest::mouseClick(d->BtnOk, Qt::LeftButton);
                });
    }

    // A click on cell (2, 1): it leaves the editor of (1, 1), which computes that cell.
    void ClickOnCell21() {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->Model().index(0, 1)).center());
    }
    // The slow formula typed with Enter into the current cell, held behind the work under way.
    void FormulaHeld() {
        QWidget* focus = Focus();
        const auto key = [focus](Qt::Key k, const QString& text) {
            for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(focus, new QKeyEvent(t, k, {}, text));
        };
        for (const QChar ch : u'=' + Slow) key(Qt::Key(ch.toUpper().unicode()), QString(ch));
        key(Qt::Key_Return, QStringLiteral("\r"));
    }

    static TFormYValue* ValueWindow() { return static_cast<TFormYValue*>(FormYValue.data()); }
    static TFormIvalue* IntegralWindow() { return static_cast<TFormIvalue*>(FormIvalue.data()); }

    TStringGrid* grid = nullptr;
    Extended field = 1;
    QLineEdit fieldEdit;
};

const Row Rows[] = {
    {"NoteWindowDuringACellEnteredWithEnter", [](CloseDuringWork& t) { t.TypedCell(u'=' + Slow); },
     [](CloseDuringWork& t) { QTest::keyClick(t.Focus(), Qt::Key_Return); },
     [] { return static_cast<QWidget*>(NoteWindow()); }},
    {"NoteWindowDuringTheRedrawOfApply",
     [](CloseDuringWork& t) {
         CloseDuringWork::SlowGraph(true);
         t.TypedCell(QStringLiteral("5"));
     },
     [](CloseDuringWork&) { QTest::mouseClick(NoteWindow()->btnApl, Qt::LeftButton); },
     [] { return static_cast<QWidget*>(NoteWindow()); }, [] { return true; }, 1},
    {"NoteWindowDuringTheRedrawOfOk",
     [](CloseDuringWork& t) {
         CloseDuringWork::SlowGraph(true);
         t.TypedCell(QStringLiteral("5"));
     },
     [](CloseDuringWork&) { QTest::mouseClick(NoteWindow()->BtnOK, Qt::LeftButton); },
     [] { return static_cast<QWidget*>(NoteWindow()); }},
    // The keypad sends the upper limit, which the window computes once the keypad has gone.
    {"IntegralWindowDuringATypedLimit", [](CloseDuringWork&) { ToggleIntegralWindow(); },
     [](CloseDuringWork&) {
         WhileUp([] { CloseDuringWork::IntegralWindow()->SImageClick(true); },
                 [] { CloseDuringWork::SendSlow(); });
     },
     [] { return static_cast<QWidget*>(CloseDuringWork::IntegralWindow()); },
     [] { return !Keypad()->isVisible(); }},
    {"IntegralWindowDuringItsIntegral",
     [](CloseDuringWork&) {
         ToggleIntegralWindow();
         CloseDuringWork::Yfx(1, QStringLiteral("1"));
         CloseDuringWork::Yfx(2, Slow);
         YfxFunctions[2].visible = false;
         Iinterval.SFuncno = 2;
     },
     [](CloseDuringWork&) {
         QTest::mouseClick(CloseDuringWork::IntegralWindow()->Btnarea1, Qt::LeftButton);
     },
     [] { return static_cast<QWidget*>(CloseDuringWork::IntegralWindow()); }},
    {"ValueWindowDuringItsValue",
     [](CloseDuringWork& t) {
         ToggleValueWindow();
         t.graph->activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(t.graph));
         CloseDuringWork::Yfx(1, Slow);
         YfxFunctions[1].visible = false;
     },
     [](CloseDuringWork&) {
         CloseDuringWork::ValueWindow()->activateWindow();
         // The window closes before it is active.
         static_cast<void>(QTest::qWaitForWindowActive(CloseDuringWork::ValueWindow()));
     },
     [] { return static_cast<QWidget*>(CloseDuringWork::ValueWindow()); }},
    {"KeypadDuringItsSendIntoAParameter", [](CloseDuringWork&) {},
     [](CloseDuringWork& t) {
         WhileUp([&t] { QTest::mouseDClick(t.console->Params->PrmList[1]->Ebox, Qt::LeftButton); },
                 [] { CloseDuringWork::SendSlow(); });
     },
     [] { return static_cast<QWidget*>(Keypad()); }},
    {"KeypadDuringItsSendIntoANumberField",
     [](CloseDuringWork& t) { t.fieldEdit.setText(QStringLiteral("1")); },
     [](CloseDuringWork& t) {
         WhileUp(
             [&t] {
                 Keypad()->SetValuePlus(QStringLiteral("x"), t.fieldEdit.font(), t.field,
                                        &t.fieldEdit, 0);
             },
             [] { CloseDuringWork::SendSlow(); });
     },
     [] { return static_cast<QWidget*>(Keypad()); }},
    {"KeypadDuringItsCalculation",
     [](CloseDuringWork&) {
         Keypad()->ToggleCalculator();
         Keypad()->Editcalc->setText(Slow);
     },
     [](CloseDuringWork&) {
         QTest::mouseClick(Keypad()->findChild<QPushButton*>(QStringLiteral("BtnCalc")),
                           Qt::LeftButton);
     },
     [] { return static_cast<QWidget*>(Keypad()); }},
    // The property dialog hides as its O K redraws: the graph window is what can be closed.
    {"GraphWindowDuringTheRedrawOfAPropertyDialogsOk",
     [](CloseDuringWork&) {
         CloseDuringWork::SlowGraph(false);
         RowEditors().OpenFunctionProperty(1);
         ASSERT_NE(CfxProperty.data(), nullptr);
     },
     [](CloseDuringWork&) {
         auto* d = dynamic_cast<TCfxProperty*>(CfxProperty.data());
         QTest::mouseClick(d->BtnOK, Qt::LeftButton);
     },
     [] { return GraphWindowWidget(); }},
    {"GraphWindowDuringTheRedrawOfTheOptionsOk",
     [](CloseDuringWork&) { CloseDuringWork::SlowGraph(false); },
     [](CloseDuringWork& t) { t.NewViewInTheOptions(); },
     [] { return GraphWindowWidget(); }, [] { return true; }, 0, true},
    {"GraphWindowTwiceDuringTheRedrawOfTheOptionsOk",
     [](CloseDuringWork&) { CloseDuringWork::SlowGraph(false); },
     [](CloseDuringWork& t) { t.NewViewInTheOptions(); },
     [] { return GraphWindowWidget(); }, [] { return true; }, 0, true,
     [](CloseDuringWork&) {}, true},
    // A click leaves a typed cell, which computes; meanwhile a formula is typed into the cell
    // clicked, with Enter, and the keys wait behind the work: they would compute that cell.
    {"GraphWindowDuringACellLeftWithAFormulaTypedBehindIt",
     [](CloseDuringWork& t) { t.TypedCell(u'=' + Slow); },
     [](CloseDuringWork& t) { t.ClickOnCell21(); }, [] { return GraphWindowWidget(); },
     [] { return true; }, 0, false, [](CloseDuringWork& t) { t.FormulaHeld(); }},
    // A script waits in a loop; meanwhile the keypad, opened on b's value box, sends the slow
    // formula: the keypad was up before its send began, so its close is a stop like any other.
    {"KeypadOpenedInAScriptsWaitDuringItsSend",
     [](CloseDuringWork& t) {
         t.console->show();
         MemoLines = {QStringLiteral("#// spin"), QStringLiteral("#a := 0"),
                      QStringLiteral("#While a < 300"), QStringLiteral("#Inc(a)"),
                      QStringLiteral("#Wait(200)"), QStringLiteral("#Wend")};
         ASSERT_TRUE(CompileMacroText(MemoLines));
     },
     [](CloseDuringWork& t) {
         QTimer::singleShot(0, t.console, [&t] {
             QTest::mouseDClick(t.console->Params->PrmList[2]->Ebox, Qt::LeftButton);
         });
         // Once the keypad is up, in its own modal loop inside the script's wait.
         auto* send = new QTimer(t.console);
         QObject::connect(send, &QTimer::timeout, send, [send] {
             if (!Keypad()->isVisible()) return;
             send->deleteLater();
             send->stop();
             CloseDuringWork::SendSlow();
         });
         send->start(0);
         QTest::mouseClick(t.console->SBScript[0], Qt::LeftButton);
     },
     [] { return static_cast<QWidget*>(Keypad()); }, [] { return Keypad()->isVisible(); }},
};

TEST_P(CloseDuringWork, TheCloseStopsTheWorkAndComesAfterIt) {
    const Row& row = Rows[GetParam()];
    graph->show();
    row.prepare(*this);
    // A changed lesson: the graph window's close asks whether to end, and Cancel keeps it.
    ProjectModified = true;
    QStringList asked;
    bool askedDuringWork = false;
    QPointer<QWidget> window;
    // The window manager's close, as the close box sends it.
    const auto closeBox = [&window] {
        QMetaObject::invokeMethod(
            window->windowHandle(), [w = window->windowHandle()] { w->close(); },
            Qt::QueuedConnection);
    };
    SetMsgBoxResponder([&](const QString& s, TMsgDlgType, TMsgDlgButtons) {
        asked << s;
        askedDuringWork |= eval_stop::Depth > 0 || WorkUnderWay();
        if (s == Quit && row.closedAgain && window) {
            // The close box once more while the question is up: Qt lets the window system's close
            // of a window through the question's block while that window's own close runs.
            QCloseEvent again;
            QCoreApplication::sendEvent(window->windowHandle(), &again);
        }
        return s == Quit ? mrCancel : mrOk;
    });
    std::optional<StoredState> atTheClose;
    const Extended k = Parameters[ParamIndexOfLetter(QStringLiteral("k"))].value;
    bool workOver = false;
    bool computedAfterTheWork = false;
    FakeClock clock;
    {
        clock.AdvanceOnEachLook(10, [&](std::uint64_t) {
            if (eval_stop::Depth == 0) return;
            if (workOver) {
                // Work the stopped action did not start, once it was over: noted, and stopped.
                if (!AbortKeyPressed()) computedAfterTheWork = true;
                StopWatchedWorkThen([] {});
                return;
            }
            if (atTheClose || !row.begun()) return;
            window = row.closed();
            ASSERT_TRUE(window && window->windowHandle());
            atTheClose = StoredInsideTheSum(k);
            row.heldBehind(*this);
            closeBox();
            if (row.closedAgain) closeBox();
        });
        const HangGuard guard(std::string(row.name) + "'s work");
        // The action's handler runs in the event loop, as the program's do.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            row.act(*this);
            workOver = true;
            loop.quit();
        });
        loop.exec();
    }
    ASSERT_TRUE(atTheClose) << "nothing was computed";
    atTheClose->undoDepth += row.undoStepsAfter;
    atTheClose->undoEntries += row.undoStepsAfter;
    const StoredState afterTheWork = StoredNow();
    if (!row.storesAfterItsWork) {
        EXPECT_EQ(afterTheWork, *atTheClose) << StoredDifference(afterTheWork, *atTheClose);
    }
    EXPECT_FALSE(askedDuringWork);
    // The event loop once more: any close still held comes now, and what it starts (a redraw)
    // is part of the stopped action.
    {
        const HangGuard guard(std::string(row.name) + "'s close");
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    clock.AdvanceOnEachLook(0);
    EXPECT_FALSE(askedDuringWork);
    EXPECT_FALSE(computedAfterTheWork);
    const bool graphClosed = window == GraphWindowWidget();
    EXPECT_EQ(asked.count(Quit), graphClosed ? 1 : 0) << asked.join(u'|').toStdString();
    EXPECT_EQ(window && window->isVisible(), graphClosed) << "the window's state after its close";
    EXPECT_EQ(StoredNow(), afterTheWork) << StoredDifference(StoredNow(), afterTheWork);
    EXPECT_TRUE(ProjectModified);
    SetMsgBoxResponder(nullptr);
    ForgetEvalStops();
}

std::string RowName(const ::testing::TestParamInfo<int>& info) {
    return Rows[info.param].name;
}

INSTANTIATE_TEST_SUITE_P(, CloseDuringWork, ::testing::Range(0, int(std::size(Rows))), RowName);

} // namespace
