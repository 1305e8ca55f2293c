// The data panel beside a graph window that stands away from the screen's edges, on either side
// of it: the graph window maximised and restored, the panel stays wholly on the work area; lying
// over the maximised graph window it leaves the graph's tabs and tool bar uncovered. Run by
// run_desktop.sh on an Xvfb screen with openbox.
#include "core/graph_window_services.h"
#include "tests/desktop/desktop_session.h"
#include "tests/desktop/window_manager.h"

#include <QTabWidget>

namespace {

class DesktopPanelPlace : public Desktop {
protected:
    // Moves the graph window's frame to `at`, its client area `shorter` pixels lower than now.
    void MoveGraph(QPoint at, int shorter) {
        const QPoint border = graph->geometry().topLeft() - graph->frameGeometry().topLeft();
        const QRect g(at + border, graph->size() - QSize(0, shorter));
        AskWindowManager(*graph, g);
        ASSERT_TRUE(WaitFor([this, &g] { return graph->geometry() == g; }, {graph, console}))
            << "graph window " << Text(graph->geometry()) << ", asked " << Text(g);
    }
    // Drags the panel by its caption to the graph window's left or right, at its top.
    void DockPanel(bool left) {
        const QRect frame = console->frameGeometry();
        const QPoint border = console->geometry().topLeft() - frame.topLeft();
        const QRect g = graph->frameGeometry();
        const QPoint at(left ? g.left() - frame.width() : g.right() + 1, g.top());
        AskWindowManager(*console, QRect(at + border, console->size()));
        ASSERT_TRUE(WaitFor([this, left] { return PanelLeft() == left; }, {graph, console}))
            << "data panel " << Text(console->frameGeometry());
    }
    bool PanelLeft() const {
        return console->frameGeometry().left() < graph->frameGeometry().left();
    }
    // The graph window's tabs with their tool bars, on the screen.
    QRect Palette() const {
        const auto* tabs = graph->findChild<QTabWidget*>();
        return tabs ? QRect(tabs->mapToGlobal(QPoint(0, 0)), tabs->size()) : QRect();
    }
};

// On each side, the graph window 87 pixels below the screen's top: the data panel that lay over
// the maximised graph window was as high as the work area below the graph's caption, and kept
// that height beside the restored window, 62 pixels below the screen on 1600 x 1000.
TEST_F(DesktopPanelPlace, MaximisedAndRestoredAwayFromTheEdgeThePanelStaysOnTheWorkArea) {
    const QRect work = graph->screen()->availableGeometry();
    const QRect start = graph->geometry();
    const int panelWidth = console->frameGeometry().width();
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "panel on the left" : "panel on the right");
        MoveGraph(QPoint(work.left() + 180 + (left ? panelWidth : 0), work.top() + 87), 150);
        DockPanel(left);
        const auto expectOnWorkArea = [&](const char* when, bool beside = true) {
            const QRect p = console->frameGeometry();
            EXPECT_TRUE(work.contains(p))
                << when << ": data panel " << Text(p) << " on " << Text(work);
            if (beside) {
                EXPECT_EQ(PanelLeft(), left) << when << ": " << Describe(Now());
            }
        };
        expectOnWorkArea("beside the graph window");

        graph->showMaximized();
        ASSERT_TRUE(WaitFor([this] { return graph->isMaximized(); }, {graph, console}));
        expectOnWorkArea("graph window maximised", false);

        graph->showNormal();
        ASSERT_TRUE(WaitFor([this] { return !graph->isMaximized(); }, {graph, console}));
        expectOnWorkArea("graph window restored");
        // Moved, the graph window carries the panel along, still on the work area.
        MoveGraph(graph->frameGeometry().topLeft() + QPoint(-40, 30), 0);
        expectOnWorkArea("graph window moved");
        AskWindowManager(*graph, start);
        ASSERT_TRUE(WaitFor([&] { return graph->geometry() == start; }, {graph, console}));
    }
}

// The panel docked on the left of a graph window at the screen's left edge, or on the right, lies
// over the maximised graph window, kept on the screen: below the graph's tabs and tool bar, not
// over 領域/目盛, 背景/ﾂｰﾙ and the tools left of x< x> y< y>, and still wholly on the work area.
TEST_F(DesktopPanelPlace, OverTheMaximisedGraphThePanelLeavesItsTabsUncovered) {
    const QRect work = graph->screen()->availableGeometry();
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "panel on the left" : "panel on the right");
        if (left) {
            MoveGraph(QPoint(work.left() + console->frameGeometry().width() / 2, work.top()), 0);
            DockPanel(true);
        }
        graph->showMaximized();
        ASSERT_TRUE(WaitFor([this] { return graph->isMaximized(); }, {graph, console}));
        SaveScreenshot(QStringLiteral("panel_%1_over_maximised").arg(left ? "left" : "right"));
        const QRect p = console->frameGeometry();
        ASSERT_FALSE(Palette().isEmpty());
        EXPECT_FALSE(p.intersects(Palette()))
            << "data panel " << Text(p) << ", tabs and tool bar " << Text(Palette());
        EXPECT_TRUE(p.intersects(graph->frameGeometry())) << Describe(Now());
        EXPECT_TRUE(work.contains(p)) << "data panel " << Text(p) << " on " << Text(work);
        graph->showNormal();
        ASSERT_TRUE(WaitFor([this] { return !graph->isMaximized(); }, {graph, console}));
    }
}

} // namespace
