// A project saved with a graph larger than this screen holds, whose y2 takes minutes to compute,
// opened from the command line. The windows stand framed and wholly on the screen before the
// opening's drawing: the graph is fitted to the framed windows first. A tap of Esc during the
// opening's drawing stops that drawing and any at a fitted size that comes after it. Run by
// run_desktop.sh on an Xvfb screen with openbox.
#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/project_globals.h"
#include "datapanel/project_lifecycle.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "links/graph_window_query.h"
#include "platform/input_state.h"
#include "render/draw_cancel.h"
#include "tests/desktop/desktop_session.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hang_guard.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTemporaryDir>

#include <chrono>

namespace {

// Saves the lesson `path` with a view of `view` pixels and a y2 that takes minutes to draw.
void SaveSlowLesson(const QString& path, QSize view) {
    TEquationFunction& y2 = YfxFunctions[2];
    y2.equation.TextType =
        QStringLiteral("solv(x-solv(x-solv(x-solv(x-solv(x-solv(x-solv(x-solv(x-2))))))))");
    ASSERT_TRUE(CompileFormulaText(y2.equation, KindExplicit));
    y2.visible = true;
    MainScale->x.VHigh = view.width();
    MainScale->y.VHigh = view.height();
    ProjectPath = path;
    ASSERT_TRUE(SaveProject());
}

void TapEscape() {
    for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(GraphWindowWidget(), new QKeyEvent(t, Qt::Key_Escape, {}));
}

TEST_F(Desktop, ATapDuringTheOpeningAlsoStopsTheDrawingAtTheFittedSize) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large"));
    // Saved on a screen of 1600 x 1000.
    SaveSlowLesson(path, QSize(1000, 800));

    // The tap comes once the opening's drawing has run a while.
    std::uint64_t tapped = 0;
    {
        FakeClock clock;
        std::uint64_t opened = 0;
        clock.AdvanceOnEachLook(1, [&](std::uint64_t now) {
            if (tapped != 0 || ProjectPath != path || !AbortKeyWatched()) return;
            if (opened == 0) opened = now;
            if (now < opened + 100) return;
            tapped = now;
            TapEscape();
        });
        windows = StartWindows{};
        InitializeModules();
        const HangGuard guard("the opening after a tap");
        windows = StartProgram({path + QStringLiteral(".tvk")});
    }
    ASSERT_NE(tapped, 0u);
    EXPECT_TRUE(IsDrawCancelled(false));
    graph = dynamic_cast<TGraphAreaForm*>(windows.GraphAreaForm.get());
    console = dynamic_cast<TMainConsole*>(windows.MainConsole.get());
    ASSERT_TRUE(graph && console);
    {
        // The window manager frames the windows; on the small screen the graph is fitted then.
        const HangGuard guard("the drawing at the fitted size");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
        Settle({graph, console});
        QTest::qWait(2500);
    }
    EXPECT_EQ(ProjectPath, path);
    ExpectBothFit();
}

// Saved on a screen larger than this one, the lesson
// came up with both captions above the screen for the whole first drawing, the fit to the screen
// following only after it. Within 1 s of the windows' first showing, while the opening's drawing
// runs, both frames stand wholly on the screen as the X server has them; a tap then still stops
// the drawing.
TEST_F(Desktop, ALargerLessonIsOnTheScreenBeforeItsLongDrawing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("larger"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A square graph, which the fit makes as high as the screen allows.
    SaveSlowLesson(path, QSize(screen.height(), screen.height()) * 1.2);

    // The time since both windows were shown, the graph window last.
    struct GraphShown final : QObject {
        QElapsedTimer since;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show && !since.isValid() && dynamic_cast<TGraphAreaForm*>(o))
                since.start();
            return false;
        }
    } shown;
    qApp->installEventFilter(&shown);
    QRect graphFrame, panelFrame;
    QSize graphClient;
    {
        FakeClock clock;
        clock.AdvanceOnEachLook(1, [&](std::uint64_t) {
            if (!graphFrame.isNull() || ProjectPath != path || !AbortKeyWatched() ||
                !shown.since.isValid() || shown.since.elapsed() < 1000)
                return;
            graphFrame = FrameOnScreen(*GraphWindowWidget());
            graphClient = GraphWindowWidget()->size();
            panelFrame = FrameOnScreen(*MainConsoleWindow);
            TapEscape();
        });
        windows = StartWindows{};
        InitializeModules();
        const HangGuard guard("the opening of the larger lesson");
        windows = StartProgram({path + QStringLiteral(".tvk")});
    }
    qApp->removeEventFilter(&shown);
    ASSERT_FALSE(graphFrame.isNull()) << "the opening's drawing ended within 1 s";
    EXPECT_TRUE(IsDrawCancelled(false));
    EXPECT_GT(graphFrame.height(), graphClient.height()) << "the graph window was not framed";
    EXPECT_TRUE(screen.contains(graphFrame))
        << "graph window " << Text(graphFrame) << " on " << Text(screen);
    EXPECT_TRUE(screen.contains(panelFrame))
        << "data panel " << Text(panelFrame) << " on " << Text(screen);
    graph = dynamic_cast<TGraphAreaForm*>(windows.GraphAreaForm.get());
    console = dynamic_cast<TMainConsole*>(windows.MainConsole.get());
    ASSERT_TRUE(graph && console);
    {
        const HangGuard guard("the windows settling");
        Settle({graph, console});
    }
    EXPECT_EQ(ProjectPath, path);
    ExpectBothFit();
}

} // namespace
