// A mailed project whose one function takes minutes to compute, opened as the program opens the
// file named on its command line: a tap of Esc during the opening ends the computation and
// the drawing, and closing either main window ends them and then closes the program. The
// formulas are those that froze the program for good: solv nested eight deep, Intgr nested
// three deep, and a Sum of a billion terms.
#include "app/module_order.h"
#include "app/start_windows.h"
#include "core/document_tables.h"
#include "core/project_globals.h"
#include "core/window_offsets.h"
#include "document/project_file_text.h"
#include "links/graph_window_query.h"
#include "platform/clock.h"
#include "platform/input_state.h"
#include "render/draw_cancel.h"
#include "tests/startup/program_windows_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hang_guard.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/test_time_bound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <string>

namespace {

const char* const SlowFormulas[] = {
    "solv(x-solv(x-solv(x-solv(x-solv(x-solv(x-solv(x-solv(x-2))))))))",
    "Intgr(t,0,1,Intgr(u,0,1,Intgr(v,0,1,u*v*t*x)))",
    "Sum(k,1,1000000000,k)",
};

enum class Stop { TapEscape, CloseGraph, ClosePanel };
const char* const StopNames[] = {"a tap of Esc", "closing the graph window",
                                 "closing the data panel"};

// The every-section fixture with its second function replaced by the formula.
bool WriteProject(const QString& path, const QString& formula) {
    QFile fixture(
        QDir(ProgramFolder).filePath(QStringLiteral("fixtures/projects/every_section.tvk")));
    if (!fixture.open(QIODevice::ReadOnly)) return false;
    TProjectEncoding encoding;
    QStringList lines = ProjectFileLines(fixture.readAll(), encoding);
    const qsizetype at = lines.indexOf(QStringLiteral("f(x)+1.5"));
    if (at < 0) return false;
    lines[at] = formula;
    QFile project(path);
    return project.open(QIODevice::WriteOnly) && project.write(ProjectFileBytes(lines)) > 0;
}

// Press and release, posted together: both reach the program in one pump, between two looks
// at the keys.
void PostTap(QWidget* window, Qt::Key key) {
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

TEST(LongFormulaStop, ATapOrACloseDuringTheOpeningEndsTheComputation) {
    TestTimeBound::Allow(std::chrono::seconds(600)); // each slow formula opened and stopped three ways
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("slow"));
    for (const char* formula : SlowFormulas) {
        ASSERT_TRUE(WriteProject(path + QStringLiteral(".tvk"), QString::fromLatin1(formula)));
        for (const Stop stop : {Stop::TapEscape, Stop::CloseGraph, Stop::ClosePanel}) {
            const std::string row = std::string(formula) + ", " + StopNames[int(stop)];
            SCOPED_TRACE(row);
            InitializeModules();
            ScriptedMessages messages(mrOk);
            FakeClock clock;
            // The stop comes once the opening has run a while: in the computation of the
            // function, which is the first thing its drawing computes.
            std::uint64_t opened = 0;
            std::uint64_t stoppedAt = 0;
            clock.AdvanceOnEachLook(1, [&](std::uint64_t now) {
                if (stoppedAt != 0 || ProjectPath != path || !AbortKeyWatched()) return;
                if (opened == 0) opened = now;
                if (now < opened + 100) return;
                stoppedAt = now;
                QWidget* graph = GraphWindowWidget();
                QWidget* panel = MainConsoleWindow;
                switch (stop) {
                case Stop::TapEscape: PostTap(graph, Qt::Key_Escape); break;
                case Stop::CloseGraph:
                    QTimer::singleShot(0, graph, [graph] { graph->close(); });
                    break;
                case Stop::ClosePanel:
                    QTimer::singleShot(0, panel, [panel] { panel->close(); });
                    break;
                }
            });
            StartWindows windows;
            {
                const HangGuard guard("the opening of " + row);
                windows = StartProgram({path + QStringLiteral(".tvk")});
            }
            const std::uint64_t ended = TickCount64();
            clock.AdvanceOnEachLook(0);
            ASSERT_NE(stoppedAt, 0u);
            EXPECT_LE(ended - stoppedAt, 500u);
            EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
            // The project is open with its formula compiled, and the picture was cut short.
            EXPECT_EQ(ProjectPath, path);
            EXPECT_FALSE(YfxFunctions[2].equation.ExecType.empty());
            EXPECT_TRUE(IsDrawCancelled(false));
            QWidget* graph = windows.GraphAreaForm.get();
            if (stop == Stop::CloseGraph || stop == Stop::ClosePanel) {
                // The close comes again from the event loop and ends the program: nothing was
                // edited, so nothing is asked.
                EXPECT_TRUE(graph->isVisible());
                EXPECT_TRUE(LoopEndsAfter([] {}));
                EXPECT_FALSE(graph->isVisible());
                EXPECT_TRUE(messages.shown.isEmpty());
            } else {
                EXPECT_TRUE(graph->isVisible());
                EXPECT_TRUE(windows.MainConsole->isVisible());
            }
            windows = StartWindows{};
        }
    }
}

} // namespace
