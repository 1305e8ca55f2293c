// The equation display shows the formula of the curve under the pointer: a move over the graph
// computes the curves near the pointer, as does a right click for its menu, which for y2 = solv
// nested eight deep takes minutes. A tap of Esc or F1 ends that computation within half a
// second, and closing the graph window ends it and then closes the program.
#include "core/document_tables.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "graphwindow/paint_box.h"
#include "graphwindow/tool_palette.h"
#include "platform/clock.h"
#include "tests/startup/program_windows_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hang_guard.h"
#include "tests/support/scripted_messages.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <string>

namespace {

class HitTestStop : public ProgramWindows {
protected:
    void SetUp() override {
        ProgramWindows::SetUp();
        graph->show();
        console->show();
        // Stored without a drawing: only the hit tests compute it.
        TEquationFunction& y2 = YfxFunctions[2];
        y2.equation.TextType =
            QStringLiteral("solv(x-solv(x-solv(x-solv(x-solv(x-solv(x-solv(x-solv(x-2))))))))");
        ASSERT_TRUE(CompileFormulaText(y2.equation, KindExplicit));
        y2.visible = true;
        graph->Palette().sbShowEquation->setChecked(true);
    }

    // A move to the pointer's place, the stop during it.
    std::uint64_t MoveThenStop(const std::string& what, const std::function<void()>& stop) {
        return StopDuring(what, stop, [this] {
            QWidget* area = graph->Area().GPaint;
            const QPoint p = Pointer();
            QMouseEvent move(QEvent::MouseMove, p, area->mapToGlobal(p), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(area, &move);
        });
    }

    // A right click there, the stop during it, as the window system delivers it: the press, the
    // menu's event, the release. The menu shown afterwards goes.
    std::uint64_t RightClickThenStop(const std::string& what, const std::function<void()>& stop) {
        const std::uint64_t took = StopDuring(what, stop, [this] {
            QWidget* area = graph->Area().GPaint;
            const QPoint p = Pointer();
            QTest::mousePress(area, Qt::RightButton, {}, p);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, p, area->mapToGlobal(p));
            QApplication::sendEvent(area, &menu);
            QTest::mouseRelease(area, Qt::RightButton, {}, p);
        });
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
        return took;
    }

    // A tap of Esc, one of F1 and a close, each during a move or a right click: each ends its
    // hit tests within half a second; the taps leave the program as it was, the close ends it
    // without a question.
    void TapsAndACloseEnd(const std::string& what, bool RightClick) {
        const auto Run = [this, RightClick](const std::string& w, const std::function<void()>& s) {
            return RightClick ? RightClickThenStop(w, s) : MoveThenStop(w, s);
        };
        ScriptedMessages messages(mrOk);
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_F1}) {
            SCOPED_TRACE(key == Qt::Key_Escape ? "a tap of Esc" : "a tap of F1");
            // Press and release come in together, between two looks at the keys.
            const std::uint64_t took = Run(what + " after a tap", [this, key] {
                for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(graph, new QKeyEvent(t, key, {}));
            });
            EXPECT_LE(took, 500u);
            EXPECT_TRUE(graph->isVisible());
            QCoreApplication::sendPostedEvents();
        }

        const std::uint64_t took = Run(what + " after a close", [this] {
            QTimer::singleShot(0, graph, [this] { graph->close(); });
        });
        EXPECT_LE(took, 500u);
        // The close comes again from the event loop and ends the program: nothing was edited, so
        // nothing is asked.
        EXPECT_TRUE(graph->isVisible());
        EXPECT_TRUE(LoopEndsAfter([] {}));
        EXPECT_FALSE(graph->isVisible());
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    }

    // Left of the middle, away from the points A and B.
    QPoint Pointer() const {
        const QWidget* area = graph->Area().GPaint;
        return QPoint(area->width() / 4, area->height() / 2);
    }

    // The stop comes at the hundredth look at the clock after the work began. The time from the
    // stop to the work's end.
    std::uint64_t StopDuring(const std::string& what, const std::function<void()>& stop,
                             const std::function<void()>& work) {
        FakeClock clock;
        std::uint64_t stoppedAt = 0;
        int looks = 0;
        clock.AdvanceOnEachLook(1, [&](std::uint64_t now) {
            if (stoppedAt != 0 || ++looks < 100) return;
            stoppedAt = now;
            stop();
        });
        {
            const HangGuard guard(what);
            work();
        }
        const std::uint64_t ended = TickCount64();
        clock.AdvanceOnEachLook(0);
        EXPECT_NE(stoppedAt, 0u);
        return ended - stoppedAt;
    }
};

TEST_F(HitTestStop, ATapOrACloseEndsTheHitTestOfAMove) {
    TapsAndACloseEnd("the hit test", false);
}

// The same with a right click, whose menu asks what lies under the pointer.
TEST_F(HitTestStop, ATapOrACloseEndsTheHitTestsOfTheMenu) {
    TapsAndACloseEnd("the menu", true);
}

} // namespace
