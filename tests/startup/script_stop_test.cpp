// A project's script loop that starts at a click on the graph, in the program's own windows: a
// tap of Esc stops it, and closing either main window while it runs stops it and then closes as
// usual, with the question about unsaved work, so that the program ends. The same when the loop
// is busy in a computation that takes minutes, or in a long wait.
#include "core/project_globals.h"
#include "datapanel/project_lifecycle.h"
#include "graphwindow/paint_box.h"
#include "platform/clock.h"
#include "script/macro_state.h"
#include "tests/startup/program_windows_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hang_guard.h"
#include "tests/support/scripted_messages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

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
                if (run.looping) EXPECT_LE(Parameters[pa].value, run.rounds);
                EXPECT_FALSE(MacroRunning);
                graph->show();
            }
        }
    }
}

} // namespace
