// The graph window maximised and restored under a window manager: it stays maximised, the data
// panel stays on the screen and above it, also once the user clicks the graph, and restoring
// brings both windows back where they were.
#include "tests/desktop/desktop_session.h"

#include <QApplication>

namespace {

// Waits until `done` holds, at most 5 s, then until the windows have settled.
template <typename F> bool WaitFor(F done, const std::vector<const QWidget*>& windows) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) QTest::qWait(20);
    // The program watches the frames for two seconds after a change of state.
    QTest::qWait(300);
    Settle(windows);
    return done();
}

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

    graph->showNormal();
    WaitFor([this] { return !graph->isMaximized(); }, {graph, console});
    EXPECT_EQ(Now(), before) << "restored " << Describe(Now()) << ", before " << Describe(before);
    ExpectBothFit();
}

} // namespace
