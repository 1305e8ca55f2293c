// A project saved with a graph larger than this screen holds, whose y2 takes minutes to compute,
// opened from the command line: the opening draws it, and once the window manager has framed the
// windows the graph is fitted to the screen and drawn again. A tap of Esc during the opening's
// drawing stops that drawing and the one at the fitted size, which comes after it. Run by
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

#include <QKeyEvent>
#include <QTemporaryDir>

#include <chrono>

namespace {

TEST_F(Desktop, ATapDuringTheOpeningAlsoStopsTheDrawingAtTheFittedSize) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large"));
    // Saved on a screen of 1600 x 1000.
    TEquationFunction& y2 = YfxFunctions[2];
    y2.equation.TextType =
        QStringLiteral("solv(x-solv(x-solv(x-solv(x-solv(x-solv(x-solv(x-solv(x-2))))))))");
    ASSERT_TRUE(CompileFormulaText(y2.equation, KindExplicit));
    y2.visible = true;
    MainScale->x.VHigh = 1000;
    MainScale->y.VHigh = 800;
    ProjectPath = path;
    ASSERT_TRUE(SaveProject());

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
            for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(GraphWindowWidget(),
                                            new QKeyEvent(t, Qt::Key_Escape, {}));
        });
        windows = StartWindows{};
        InitializeModules();
        const HangGuard guard("the opening after a tap", std::chrono::seconds(60));
        windows = StartProgram({path + QStringLiteral(".tvk")});
    }
    ASSERT_NE(tapped, 0u);
    EXPECT_TRUE(IsDrawCancelled(false));
    graph = dynamic_cast<TGraphAreaForm*>(windows.GraphAreaForm.get());
    console = dynamic_cast<TMainConsole*>(windows.MainConsole.get());
    ASSERT_TRUE(graph && console);
    {
        // The window manager frames the windows; on the small screen the graph is fitted then.
        const HangGuard guard("the drawing at the fitted size", std::chrono::seconds(60));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
        Settle({graph, console});
        QTest::qWait(2500);
    }
    EXPECT_EQ(ProjectPath, path);
    ExpectBothFit();
}

} // namespace
