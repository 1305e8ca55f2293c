// A project's script loop that starts at a click on the graph, in the program's own windows: a
// tap of Esc stops it, and closing either main window while it runs stops it and then closes as
// usual, with the question about unsaved work, so that the program ends.
#include "core/project_globals.h"
#include "datapanel/project_lifecycle.h"
#include "graphwindow/paint_box.h"
#include "script/macro_state.h"
#include "tests/startup/program_windows_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_messages.h"

#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int pa = 1; // the parameter a, which counts the rounds of the loop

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
    void OpenLoopProject(const QStringList& body) {
        MemoLines = QStringList{"#// spin", "#OnMouseup", "#a := 0", "#While a < 20", "#Inc(a)"} +
                    body + QStringList{"#Wait(100)", "#Wend"};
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

    QTemporaryDir dir;
};

// The tap reaches the graph window during the loop's first round; the question comes while the
// caption names the loop, and OK ends it. The same with a drawing, an after-image stamp or a
// table write in the loop.
TEST_F(ScriptStop, ATapOfEscapeStopsTheLoop) {
    FakeClock clock;
    const QStringList bodies[] = {{}, {"#Draw"}, {"#SetAImg"}, {"#Cells(1, 1) := a"}};
    for (const QStringList& body : bodies) {
        SCOPED_TRACE(body.join(u'|').toStdString());
        OpenLoopProject(body);
        QString caption;
        SetMsgBoxResponder([&](const QString& s, TMsgDlgType, TMsgDlgButtons) {
            caption = graph->windowTitle();
            EXPECT_EQ(s, QStringLiteral("実行を中断しますよ"));
            return mrOk;
        });
        QTimer::singleShot(0, graph, [this] { QTest::keyClick(graph, Qt::Key_Escape); });
        ClickGraph();
        SetMsgBoxResponder(nullptr);
        EXPECT_TRUE(caption.startsWith(QStringLiteral("spin : ESCキーで中断")))
            << caption.toStdString();
        EXPECT_LE(Parameters[pa].value, 1); // stopped in its first round
        EXPECT_FALSE(MacroRunning);
    }
}

// Closing the graph window or the data panel during the loop stops it first; the question about
// unsaved work comes after it has ended and, as the real dialog does, runs the event loop while
// it is open. OK ends the program; Cancel keeps both windows open. The same with no script.
TEST_F(ScriptStop, ClosingEitherWindowStopsTheLoopThenCloses) {
    FakeClock clock;
    for (const bool looping : {true, false}) {
        for (const bool viaPanel : {false, true}) {
            for (const int answer : {mrCancel, mrOk}) {
                SCOPED_TRACE(testing::Message() << "loop " << looping << ", panel " << viaPanel
                                                << ", answer " << answer);
                if (looping) OpenLoopProject({});
                ProjectModified = true;
                bool askedWhileRunning = false;
                QStringList asked;
                SetMsgBoxResponder([&](const QString& s, TMsgDlgType, TMsgDlgButtons) {
                    asked << s;
                    askedWhileRunning = askedWhileRunning || MacroRunning;
                    QCoreApplication::processEvents();
                    return answer;
                });
                QWidget* closed = viaPanel ? static_cast<QWidget*>(console) : graph;
                const auto close = [this, closed, looping] {
                    QTimer::singleShot(0, closed, [closed] { closed->close(); });
                    if (looping) ClickGraph();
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
                if (looping) EXPECT_LE(Parameters[pa].value, 1);
                EXPECT_FALSE(MacroRunning);
                graph->show();
            }
        }
    }
}

} // namespace
