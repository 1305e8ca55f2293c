// The graph window maximised and restored under a window manager: it stays maximised, the data
// panel stays on the screen and above it, also once the user clicks the graph, and restoring
// brings both windows back where they were; a project saved so opens with the pair centred.
// Resized by an edge or a corner, it keeps the data panel beside it. Docked on the graph
// window's left, the data panel stays on the screen.
#include "core/start_globals.h"
#include "document/panel_state.h"
#include "tests/desktop/desktop_session.h"
#include "tests/desktop/window_manager.h"
#include "tests/support/scripted_messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <vector>

namespace {

// A project named on the command line was fitted to the frame the window manager gave.
class DesktopWindowStates : public Desktop {
protected:
    QStringList Arguments() const override {
        return {QCoreApplication::applicationDirPath() +
                QStringLiteral("/sample/02_circle_and_region.tvk")};
    }

    // The top-level window the user sees at the middle of the data panel.
    const QWidget* SeenOverPanel() const {
        const QWidget* w = QApplication::topLevelAt(console->frameGeometry().center());
        return w ? w->window() : nullptr;
    }
};

TEST_F(DesktopWindowStates, MaximisedAndRestoredBothWindowsFollow) {
    const Geometry before = Now();
    const QRect work = graph->screen()->availableGeometry();

    graph->showMaximized();
    EXPECT_TRUE(WaitFor([this] { return graph->isMaximized(); }, {graph, console}))
        << "graph window " << Text(graph->frameGeometry());
    EXPECT_TRUE(work.contains(console->frameGeometry()))
        << "data panel " << Text(console->frameGeometry()) << " on " << Text(work);
    // A click on the graph raises it; the data panel stays in sight.
    graph->activateWindow();
    WaitFor([this] { return graph->isActiveWindow(); }, {graph, console});
    const QWidget* seen = SeenOverPanel();
    EXPECT_EQ(seen, console) << "seen over the data panel: "
                             << (seen ? seen->windowTitle().toStdString() : "nothing");
    SaveScreenshot(QStringLiteral("maximised"));

    // The window manager's restore and the program's own placing of the pair may come some time
    // apart on a busy machine: wait for both.
    graph->showNormal();
    WaitFor([this, &before] { return !graph->isMaximized() && Now() == before; }, {graph, console});
    EXPECT_EQ(Now(), before) << "restored " << Describe(Now()) << ", before " << Describe(before);
    ExpectBothFit();
}

// A lesson saved while the graph window is maximised or full screen keeps no place of its windows,
// which stood where the window manager put them: opened again, it shows the pair centred, as a
// project without a place does.
TEST_F(DesktopWindowStates, SavedMaximisedOrFullScreenTheProjectOpensCentred) {
    const QRect work = graph->screen()->availableGeometry();
    // The free room left and right of the pair, the graph window first, and above and below it.
    const auto margins = [this, &work] {
        const QRect g = graph->frameGeometry();
        const int right = console->frameGeometry().left() + console->PanelOuterWidth();
        return std::vector({g.left() - work.left(), work.left() + work.width() - right,
                            g.top() - work.top(), work.top() + work.height() - g.bottom() - 1});
    };
    const auto expectCentred = [&margins] {
        const std::vector<int> m = margins();
        EXPECT_LE(std::abs(m[0] - m[1]), 1) << "left " << m[0] << ", right " << m[1];
        EXPECT_LE(std::abs(m[2] - m[3]), 1) << "above " << m[2] << ", below " << m[3];
    };
    // The sample holds no place.
    ASSERT_FALSE(PanelState.WindowsPlace.Stored());
    expectCentred();
    const struct {
        const char* state;
        Qt::WindowState flag;
    } states[] = {{"maximised", Qt::WindowMaximized}, {"full screen", Qt::WindowFullScreen}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lesson = dir.filePath(QStringLiteral("lesson.tvk"));
    ProjectHooks().SaveFileName = [&lesson](QWidget*, TProjectHooks::TFileDialog&) {
        return lesson;
    };
    ScriptedMessages messages(mrOk);
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        graph->setWindowState(s.flag);
        // Full screen, the graph window has no frame to wait for.
        ASSERT_TRUE(WaitFor([this, &s] { return graph->windowState() & s.flag; }, {console}))
            << "graph window " << Text(graph->frameGeometry());
        console->NewWriteClick();
        Restart({lesson});
        const TWindowsPlace read = PanelState.WindowsPlace;
        EXPECT_EQ(std::vector({read.GraphLeft, read.GraphTop, read.PanelFromGraph}),
                  std::vector({0, 0, 0}));
        ASSERT_TRUE(GraphIsLeft);
        expectCentred();
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

// The graph window stands nearer the screen's left than the data panel is wide, and the user drags
// the panel by its caption to the graph window's left, past the screen's edge: the panel stays
// wholly on the screen there, left of the graph window, also once the graph window is maximised
// and restored.
TEST_F(DesktopWindowStates, DockedOnTheLeftTheDataPanelStaysOnTheScreen) {
    const QRect work = graph->screen()->availableGeometry();
    const auto expectOnScreen = [this, &work](const char* when) {
        const QRect p = console->frameGeometry();
        EXPECT_TRUE(work.contains(p)) << when << ": data panel " << Text(p) << " on " << Text(work);
    };
    const QRect frame = console->frameGeometry();
    const QPoint border = console->geometry().topLeft() - frame.topLeft();
    QRect g = graph->geometry();
    g.moveLeft(work.left() + frame.width() / 2);
    AskWindowManager(*graph, g);
    ASSERT_TRUE(WaitFor([this, &g] { return graph->geometry() == g; }, {graph, console}))
        << "graph window " << Text(graph->geometry()) << ", asked " << Text(g);

    const QRect dropped(QPoint(work.left() - 40, graph->frameGeometry().top()) + border,
                        console->size());
    AskWindowManager(*console, dropped);
    WaitFor([this] { return console->frameGeometry().left() < graph->frameGeometry().left(); },
            {graph, console});
    SaveScreenshot(QStringLiteral("panel_docked_left"));
    expectOnScreen("docked on the left");
    EXPECT_LT(console->frameGeometry().left(), graph->frameGeometry().left());

    graph->showMaximized();
    EXPECT_TRUE(WaitFor([this] { return graph->isMaximized(); }, {graph, console}));
    SaveScreenshot(QStringLiteral("panel_left_of_maximised"));
    expectOnScreen("graph window maximised");

    graph->showNormal();
    EXPECT_TRUE(WaitFor([this] { return !graph->isMaximized(); }, {graph, console}));
    expectOnScreen("graph window restored");
    EXPECT_LT(console->frameGeometry().left(), graph->frameGeometry().left());
}

// Resized by an edge or a corner, the graph window changes many times a second by the window
// manager, which reports the data panel's moves back late; none of them may be taken for the
// user moving the panel. By its top-left corner the window moves as it grows; by its right edge
// or its bottom-right corner it stays and only its width changes. Each time the data panel ends
// beside it, at the far end of the drag and back where it started.
TEST_F(DesktopWindowStates, ResizedByAnEdgeOrACornerTheDataPanelFollows) {
    const auto gap = [this] {
        return console->frameGeometry().left() - graph->frameGeometry().right();
    };
    const int before = gap();
    const QRect start = graph->geometry();
    const struct {
        const char* by;
        int left, top, right, bottom; // the step of each side, in pixels
        int sweeps; // out, back, out, ... before the panel is looked at
    } drags[] = {
        {"top-left corner, out", -6, -6, 0, 0, 3},
        {"bottom-right corner, in", 0, 0, -6, -6, 1},
        {"right edge, in", 0, 0, -6, 0, 1},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.by);
        const auto at = [&](int i) {
            return start.adjusted(d.left * i, d.top * i, d.right * i, d.bottom * i);
        };
        const auto dragTo = [&](int from, int to) {
            for (int i = from; i != to;) {
                i += from < to ? 1 : -1;
                AskWindowManager(*graph, at(i));
                QTest::qWait(10);
            }
        };
        const auto expectBeside = [&] {
            QTest::qWait(300);
            Settle({graph, console});
            EXPECT_EQ(gap(), before) << "graph window " << Text(graph->frameGeometry())
                                     << ", data panel " << Text(console->frameGeometry());
            EXPECT_FALSE(graph->frameGeometry().intersects(console->frameGeometry()));
        };
        for (int sweep = 0; sweep < d.sweeps; ++sweep) sweep % 2 ? dragTo(12, 0) : dragTo(0, 12);
        expectBeside();
        // Near the top of the screen the window is kept on it: its width follows the drag.
        EXPECT_EQ(graph->width(), at(12).width());
        dragTo(12, 0);
        expectBeside();
        EXPECT_EQ(graph->geometry(), start);
    }
}

} // namespace
