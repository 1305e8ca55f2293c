// A project's script loop that starts at a click on the graph, in the program's own windows: a
// tap of Esc stops it, and closing either main window while it runs stops it and then closes as
// usual, with the question about unsaved work, so that the program ends. The same when the loop
// is busy in a computation that takes minutes, or in a long wait. A line whose computation was
// stopped stores nothing.
#include "core/data_table.h"
#include "core/project_globals.h"
#include "datapanel/project_lifecycle.h"
#include "engine/eval_stop.h"
#include "graphwindow/paint_box.h"
#include "platform/clock.h"
#include "script/macro_state.h"
#include "tests/startup/program_windows_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hang_guard.h"
#include "tests/support/scripted_messages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

constexpr int pa = 1; // the parameter a, which counts the rounds of the loop

// A line whose computation takes minutes: each level of solv solves the one inside it at every
// step.
const char* const SlowLine = "#b := solv(x-solv(x-solv(x-solv(x-solv(x-solv(x-solv(x-2)))))))";

class ScriptStop : public ProgramWindows {
protected:
    void SetUp() override {
        ProgramWindows::SetUp();
        ASSERT_TRUE(dir.isValid());
        graph->show();
        console->show();
    }

    // A project whose notes hold a loop of at most 20 rounds that starts at the first mouse-up
    // on the graph, saved and opened as a mailed one would be.
    void OpenLoopProject(const QStringList& body, int wait = 100) {
        MemoLines = QStringList{"#// spin", "#OnMouseup", "#a := 0", "#While a < 20", "#Inc(a)"} +
                    body + QStringList{QStringLiteral("#Wait(%1)").arg(wait), "#Wend"};
        const QString path = dir.filePath(QStringLiteral("spin"));
        ProjectPath = path;
        ASSERT_TRUE(SaveProject());
        NewProject();
        ASSERT_TRUE(OpenProjectByName(console, path + QStringLiteral(".tvk")));
        ASSERT_EQ(MacroCommands.count(), 1);
        Parameters[pa].value = -1;
    }

    // A project whose notes hold the sub run from the first button, and the subs it calls.
    void OpenButtonProject(const QStringList& body, const QStringList& called = {}) {
        MemoLines = QStringList{"#// store"} + body + called;
        const QString path = dir.filePath(QStringLiteral("store"));
        ProjectPath = path;
        ASSERT_TRUE(SaveProject());
        NewProject();
        ASSERT_TRUE(OpenProjectByName(console, path + QStringLiteral(".tvk")));
        ASSERT_EQ(MacroCommands.count(), 1 + called.filter(QStringLiteral("#//")).size());
        ASSERT_TRUE(console->SBScript[0] && console->SBScript[0]->isVisible());
    }

    void ClickGraph() const {
        QWidget* area = graph->Area().GPaint;
        const QPoint p = area->rect().center();
        QMouseEvent move(QEvent::MouseMove, p, area->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QTest::mouseClick(area, Qt::LeftButton, {}, p);
    }

    // From the script's twentieth look at the clock on, Then is called once: in the wait of
    // the loop's first round, or inside the computation of a slow line, which looks at the clock
    // each time it asks the keys. The lines before take fewer looks.
    static void OnceTheScriptRuns(FakeClock& clock, std::function<void()> Then) {
        clock.AdvanceOnEachLook(1, [looks = 0, Then](std::uint64_t) mutable {
            if (MacroRunning && ++looks == 20) Then();
        });
    }

    QTemporaryDir dir;
};

// Computes a while: each solv solves the one inside it at every step, and each call looks at the
// keys, some 400 times in all.
const char* const NestedSolv = "solv(x-solv(x-solv(x-2)))";

// A target of an assignment and its value as the document holds it; NaN for none. With
// throughSub, the long computation is the argument of a Call to a sub that stores its x there.
struct StoreTarget {
    const char* name;
    Extended (*value)();
    bool throughSub = false;
};

Extended Number(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : NAN;
}

// The script gives the target 7, then the result of a long computation, then c := 3. A tap of
// Esc during the computation: the question comes at once with the target still 7; OK ends the
// script there, Cancel computes the line again in full and goes on. A Call whose argument was
// stopped does not run the sub.
TEST_F(ScriptStop, ALineStoppedByATapStoresNothing) {
    const StoreTarget targets[] = {
        {"Cells(1, 1)", [] { return GTable[1][1].effective ? GTable[1][1].value : Extended(NAN); }},
        {"b", [] { return Parameters[2].value; }},
        {"A.x", [] { return Number(PntFunctions[A].px.TextType); }},
        {"P(2*4).x", [] { return Number(PntFunctions[A].px.TextType); }},
        {"d", [] { return Parameters[4].value; }, true},
    };
    FakeClock clock;
    for (const StoreTarget& target : targets) {
        for (const int answer : {mrOk, mrCancel}) {
            SCOPED_TRACE(testing::Message() << target.name << ", answer " << answer);
            const QString name = QString::fromLatin1(target.name);
            const QString stopped = target.throughSub
                                        ? QStringLiteral("#Call(keep, %1)").arg(NestedSolv)
                                        : "#" + name + " := " + NestedSolv;
            OpenButtonProject({"#" + name + " := 7", stopped, "#c := 3"},
                              target.throughSub ? QStringList{"#---", "#// keep", "#" + name + " := x"}
                                                : QStringList{});
            Parameters[3].value = -1;
            int questions = 0;
            Extended atQuestion = NAN;
            std::uint64_t tapped = 0, asked = 0;
            SetMsgBoxResponder([&](const QString& s, TMsgDlgType, TMsgDlgButtons) {
                ++questions;
                asked = TickCount64();
                atQuestion = target.value();
                EXPECT_EQ(s, QStringLiteral("実行を中断しますよ"));
                // The keys held back come in while the question shows, as with the real one.
                QCoreApplication::processEvents();
                return answer;
            });
            // Press and release come in together between two looks at the keys of the long
            // computation, the first time it runs.
            clock.AdvanceOnEachLook(1, [&, looks = 0](std::uint64_t now) mutable {
                if (tapped != 0 || eval_stop::Depth == 0 || ++looks != 100) return;
                tapped = now;
                for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(graph, new QKeyEvent(t, Qt::Key_Escape, {}));
            });
            {
                const HangGuard guard("the script after a tap of Esc");
                QTest::mouseClick(console->SBScript[0], Qt::LeftButton);
            }
            clock.AdvanceOnEachLook(0);
            SetMsgBoxResponder(nullptr);
            EXPECT_NE(tapped, 0u);
            EXPECT_EQ(questions, 1);
            EXPECT_LE(asked - tapped, 500u);
            EXPECT_EQ(atQuestion, 7);
            if (answer == mrOk) {
                EXPECT_EQ(target.value(), 7);
                EXPECT_EQ(Parameters[3].value, -1);
            } else {
                EXPECT_NEAR(target.value(), 2, 1e-9);
                EXPECT_EQ(Parameters[3].value, 3);
            }
            EXPECT_FALSE(MacroRunning);
        }
    }
}

// Closing the graph window during the long computation, then Cancel to the question about
// unsaved work: the program stays open and the cell keeps its 7, not emptied for the next save.
TEST_F(ScriptStop, ALineStoppedByACloseStoresNothing) {
    FakeClock clock;
    OpenButtonProject({"#Cells(1, 1) := 7", QStringLiteral("#Cells(1, 1) := ") + NestedSolv,
                       "#c := 3"});
    Parameters[3].value = -1;
    ProjectModified = true;
    QStringList asked;
    SetMsgBoxResponder([&](const QString& s, TMsgDlgType, TMsgDlgButtons) {
        asked << s;
        return mrCancel;
    });
    bool closed = false;
    clock.AdvanceOnEachLook(1, [&, looks = 0](std::uint64_t) mutable {
        if (closed || eval_stop::Depth == 0 || ++looks != 100) return;
        closed = true;
        QTimer::singleShot(0, graph, [this] { graph->close(); });
    });
    {
        const HangGuard guard("the script after a close");
        QTest::mouseClick(console->SBScript[0], Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    clock.AdvanceOnEachLook(0);
    SetMsgBoxResponder(nullptr);
    EXPECT_TRUE(closed);
    EXPECT_EQ(asked, QStringList{"このまま終了してもよろしいですか"});
    EXPECT_TRUE(graph->isVisible());
    EXPECT_TRUE(GTable[1][1].effective);
    EXPECT_EQ(GTable[1][1].value, 7);
    EXPECT_EQ(Parameters[3].value, -1);
    EXPECT_FALSE(MacroRunning);
}

// The tap reaches the graph window during the loop's first round; the question comes within
// half a second, while the caption names the loop, and OK ends it. The same with a drawing, an
// after-image stamp, a table write or a computation of minutes in the loop.
TEST_F(ScriptStop, ATapOfEscapeStopsTheLoop) {
    FakeClock clock;
    const QStringList bodies[] = {{}, {"#Draw"}, {"#SetAImg"}, {"#Cells(1, 1) := a"}, {SlowLine}};
    for (const QStringList& body : bodies) {
        SCOPED_TRACE(body.join(u'|').toStdString());
        OpenLoopProject(body);
        QString caption;
        std::uint64_t tapped = 0, asked = 0;
        SetMsgBoxResponder([&](const QString& s, TMsgDlgType, TMsgDlgButtons) {
            asked = TickCount64();
            caption = graph->windowTitle();
            EXPECT_EQ(s, QStringLiteral("実行を中断しますよ"));
            return mrOk;
        });
        // Press and release come in together with the next look at the keys.
        OnceTheScriptRuns(clock, [&] {
            tapped = TickCount64();
            for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(graph, new QKeyEvent(t, Qt::Key_Escape, {}));
        });
        {
            const HangGuard guard("the loop after a tap of Esc");
            ClickGraph();
        }
        SetMsgBoxResponder(nullptr);
        EXPECT_TRUE(caption.startsWith(QStringLiteral("spin : ESCキーで中断")))
            << caption.toStdString();
        EXPECT_LE(asked - tapped, 500u);
        EXPECT_LE(Parameters[pa].value, 1); // stopped in its first round
        EXPECT_FALSE(MacroRunning);
    }
}

// Closing the graph window or the data panel during the loop stops it first, also in a
// computation of minutes, in a wait of five seconds, or between two lines of a loop that does
// not wait; the question about unsaved work comes after it has ended, within a second, and, as
// the real dialog does, runs the event loop while it is open. No other question comes. OK ends
// the program; Cancel keeps both windows open. The same with no script.
TEST_F(ScriptStop, ClosingEitherWindowStopsTheLoopThenCloses) {
    FakeClock clock;
    const struct {
        bool looping;
        QStringList body;
        int wait;
        int rounds; // at most, before the loop stops
    } runs[] = {{true, {}, 100, 1},
                {true, {SlowLine}, 100, 1},
                {true, {}, 5000, 1},
                {true, {}, 0, 19},
                {false, {}, 0, 0}};
    for (const auto& run : runs) {
        for (const bool viaPanel : {false, true}) {
            for (const int answer : {mrCancel, mrOk}) {
                SCOPED_TRACE(testing::Message()
                             << "loop " << run.looping << " " << run.body.join(u'|').toStdString()
                             << " wait " << run.wait << ", panel " << viaPanel << ", answer "
                             << answer);
                if (run.looping) OpenLoopProject(run.body, run.wait);
                ProjectModified = true;
                bool askedWhileRunning = false;
                QStringList asked;
                std::uint64_t closedAt = 0, askedAt = 0;
                SetMsgBoxResponder([&](const QString& s, TMsgDlgType, TMsgDlgButtons) {
                    asked << s;
                    askedAt = TickCount64();
                    askedWhileRunning = askedWhileRunning || MacroRunning;
                    QCoreApplication::processEvents();
                    return answer;
                });
                QWidget* closed = viaPanel ? static_cast<QWidget*>(console) : graph;
                const auto closeNow = [closed, &closedAt] {
                    QTimer::singleShot(0, closed, [closed, &closedAt] {
                        closedAt = TickCount64();
                        closed->close();
                    });
                };
                const auto close = [&] {
                    const HangGuard guard("the loop after a close");
                    if (!run.looping) {
                        closeNow();
                        return;
                    }
                    OnceTheScriptRuns(clock, closeNow);
                    ClickGraph();
                };
                if (answer == mrOk) {
                    EXPECT_TRUE(LoopEndsAfter(close));
                    EXPECT_FALSE(graph->isVisible());
                } else {
                    close();
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(graph->isVisible());
                    EXPECT_TRUE(console->isVisible());
                }
                SetMsgBoxResponder(nullptr);
                EXPECT_EQ(asked, QStringList{"このまま終了してもよろしいですか"});
                EXPECT_FALSE(askedWhileRunning);
                EXPECT_LE(askedAt - closedAt, 1000u);
                if (run.looping) {
                    EXPECT_LE(Parameters[pa].value, run.rounds);
                }
                EXPECT_FALSE(MacroRunning);
                graph->show();
            }
        }
    }
}

} // namespace
