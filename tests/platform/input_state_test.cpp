#include "platform/input_state.h"

#include "tests/support/fake_clock.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

class KeyCounter : public QWidget {
public:
    int presses = 0;
    int mousePresses = 0;
    int moves = 0;
    int releases = 0;
    std::string order; // k a key press, m a move, r a release

protected:
    void keyPressEvent(QKeyEvent*) override {
        ++presses;
        order += 'k';
    }
    void mousePressEvent(QMouseEvent*) override { ++mousePresses; }
    void mouseMoveEvent(QMouseEvent*) override {
        ++moves;
        order += 'm';
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        ++releases;
        order += 'r';
    }
};

class InputState : public ::testing::Test {
protected:
    void SetUp() override {
        InstallInputStateFilter();
        QCoreApplication::processEvents(); // nothing left over from other tests
        ClearInputState();
    }
    void TearDown() override {
        ClearInputState();
        SetMouseButtonsSwapped(false);
        SetCursorPosOverride(std::nullopt);
    }
    static QKeyEvent* Key(QEvent::Type t, int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return new QKeyEvent(t, key, m);
    }
    static QMouseEvent Mouse(QEvent::Type t, Qt::MouseButton b, Qt::MouseButtons held) {
        return QMouseEvent(t, QPointF(5, 5), QPointF(5, 5), QPointF(105, 205), b, held,
                           Qt::NoModifier);
    }
    // Posts to `to` an event of the left button at (5, 5), `held` down after it.
    static void PostButton(QObject& to, QEvent::Type t, Qt::MouseButtons held) {
        QCoreApplication::postEvent(&to, new QMouseEvent(t, QPointF(5, 5), QPointF(5, 5),
                                                         QPointF(5, 5), Qt::LeftButton, held,
                                                         Qt::NoModifier));
    }
    // Posts to `to` the press and the release of the key A.
    static void PostA(QObject& to) {
        for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(&to, new QKeyEvent(t, Qt::Key_A, {}, QStringLiteral("a")));
    }
};

TEST_F(InputState, KeysAndButtonsFollowTheirEvents) {
    KeyCounter w;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &press);
    EXPECT_TRUE(IsKeyDown(vk::Escape));
    EXPECT_EQ(w.presses, 1);
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&w, &repeat); // auto-repeat: the key is still held
    EXPECT_TRUE(IsKeyDown(vk::Escape));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &release);
    EXPECT_FALSE(IsKeyDown(vk::Escape));

    QMouseEvent down = Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    QCoreApplication::sendEvent(&w, &down);
    EXPECT_TRUE(IsKeyDown(vk::RButton));
    EXPECT_FALSE(IsKeyDown(vk::LButton));
    QMouseEvent up = Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    QCoreApplication::sendEvent(&w, &up);
    EXPECT_FALSE(IsKeyDown(vk::RButton));

    // Leaving the application forgets what was held: its releases never arrive.
    SetKeyDown(vk::Shift, true);
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &deactivate);
    EXPECT_FALSE(IsKeyDown(vk::Shift));
}

// A window that closes on a key's press can be gone when the release comes, and the release
// then reaches no one: the keys go up when the focus moves to another window. The modifiers and
// the buttons stay, since every pointer and key event brings them again.
TEST_F(InputState, KeysGoUpWhenTheFocusMovesToAnotherWindow) {
    KeyCounter dialog, graph;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    for (const int key : {Qt::Key_Escape, Qt::Key_F1, Qt::Key_A}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &press);
    }
    QMouseEvent down = Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::sendEvent(&dialog, &down);
    SetKeyDown(vk::Shift, true);
    ASSERT_TRUE(IsKeyDown(vk::Escape));
    dialog.hide();
    graph.show();
    graph.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&graph));
    for (const int v : {vk::Escape, vk::F1, vk::LetterA}) EXPECT_FALSE(IsKeyDown(v)) << v;
    EXPECT_TRUE(IsKeyDown(vk::LButton));
    EXPECT_TRUE(IsKeyDown(vk::Shift));
}

// A dialog deleted on the press of Esc takes its window with it: the key still goes up when
// another window takes the focus.
TEST_F(InputState, AKeyPressedInAWindowThatIsGoneGoesUpWithTheFocus) {
    KeyCounter graph;
    auto dialog = std::make_unique<KeyCounter>();
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.get(), &press);
    ASSERT_TRUE(IsKeyDown(vk::Escape));
    dialog.reset();
    graph.show();
    graph.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&graph));
    EXPECT_FALSE(IsKeyDown(vk::Escape));
}

TEST_F(InputState, PumpTakesInInputWithoutRunningHandlers) {
    KeyCounter w;
    QCoreApplication::postEvent(&w, Key(QEvent::KeyPress, Qt::Key_F1));
    auto* press = new QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1),
                                  QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::postEvent(&w, press);
    PumpInputStateNow();
    EXPECT_TRUE(IsKeyDown(vk::F1));
    EXPECT_TRUE(IsKeyDown(vk::LButton));
    EXPECT_EQ(w.presses, 0);
    EXPECT_EQ(w.mousePresses, 0);
    // The input reaches its handlers once the event loop runs again.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.presses, 1);
    EXPECT_EQ(w.mousePresses, 1);
}

TEST_F(InputState, PumpRunsAtMostEvery50ms) {
    FakeClock clock;
    KeyCounter w;
    PumpInputStateNow();
    QCoreApplication::postEvent(&w, Key(QEvent::KeyPress, Qt::Key_A));
    clock.Advance(49);
    EXPECT_FALSE(AsyncKeyDown(vk::LetterA)); // too soon: nothing taken in
    clock.Advance(1);
    EXPECT_TRUE(AsyncKeyDown(vk::LetterA));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.presses, 1);
}

// A tap of Esc or F1 whose press and release both arrive before anyone looks counts under a
// watch, by the event loop or by the pump, until it is forgotten or the outermost watch ends.
TEST_F(InputState, ATapUnderAWatchCountsUntilForgotten) {
    KeyCounter w;
    const auto tap = [&w](int key) { QTest::keyClick(&w, Qt::Key(key)); };
    tap(Qt::Key_Escape);
    EXPECT_FALSE(AbortKeyPressed()); // no watch: only a held key counts
    {
        const AbortKeyWatch script;
        EXPECT_FALSE(AbortKeyPressed());
        for (int key : {Qt::Key_Escape, Qt::Key_F1}) {
            SCOPED_TRACE(key);
            tap(key);
            EXPECT_FALSE(IsKeyDown(VirtualKeyOfQtKey(key)));
            EXPECT_TRUE(AbortKeyPressed());
            ForgetAbortKeyPress();
            EXPECT_FALSE(AbortKeyPressed());
        }
        tap(Qt::Key_A);
        EXPECT_FALSE(AbortKeyPressed());
        // Taken in by the pump, as a long drawing polls.
        QCoreApplication::postEvent(&w, Key(QEvent::KeyPress, Qt::Key_Escape));
        QCoreApplication::postEvent(&w, Key(QEvent::KeyRelease, Qt::Key_Escape));
        {
            const AbortKeyWatch drawing;
            PumpInputStateNow();
        }
        EXPECT_TRUE(AbortKeyPressed()); // the inner watch's end keeps it for the script
    }
    EXPECT_FALSE(AbortKeyPressed());
    QCoreApplication::processEvents();

    // Esc that answers a modal dialog the work shows is the dialog's key.
    const AbortKeyWatch script;
    QWidget dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    tap(Qt::Key_Escape);
    EXPECT_FALSE(AbortKeyPressed());
    dialog.hide();
    tap(Qt::Key_Escape);
    EXPECT_TRUE(AbortKeyPressed());
}

// A press held back by one pump comes round again at the next: it stops the work once, when
// it first comes in, and neither the same work after the press was forgotten nor the next work
// takes it for a new press. It still reaches its window once.
TEST_F(InputState, AHeldBackPressCountsOnlyWhenItFirstComesIn) {
    KeyCounter w;
    {
        const AbortKeyWatch script;
        QCoreApplication::postEvent(&w, Key(QEvent::KeyPress, Qt::Key_Escape));
        QCoreApplication::postEvent(&w, Key(QEvent::KeyRelease, Qt::Key_Escape));
        PumpInputStateNow();
        EXPECT_TRUE(AbortKeyPressed());
        ForgetAbortKeyPress(); // the script asked, and goes on
        PumpInputStateNow();
        EXPECT_FALSE(AbortKeyPressed());
    }
    {
        const AbortKeyWatch next;
        PumpInputStateNow();
        EXPECT_FALSE(AbortKeyPressed());
    }
    EXPECT_EQ(w.presses, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.presses, 1);
}

// A dialog that is not modal (the keypad as a calculator) would take Esc for its own, closing or
// giving up its input: the press that stopped the work never reaches it, whether it came in
// through its window or straight to the widget with the focus.
TEST_F(InputState, ADialogNeverGetsThePressThatStoppedTheWork) {
    for (const bool toTheWindow : {false, true}) {
        SCOPED_TRACE(toTheWindow ? "to the window" : "to the widget");
        QDialog dialog;
        auto* edit = new KeyCounter;
        edit->setParent(&dialog);
        edit->setFocusPolicy(Qt::StrongFocus);
        dialog.show();
        edit->setFocus();
        QObject* target = toTheWindow ? static_cast<QObject*>(dialog.windowHandle()) : edit;
        {
            const AbortKeyWatch calculate;
            QCoreApplication::postEvent(target, Key(QEvent::KeyPress, Qt::Key_Escape));
            QCoreApplication::postEvent(target, Key(QEvent::KeyRelease, Qt::Key_Escape));
            PumpInputStateNow();
            EXPECT_TRUE(AbortKeyPressed());
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->presses, 0);
        // With no work under way the key is the dialog's.
        QCoreApplication::postEvent(target, Key(QEvent::KeyPress, Qt::Key_Escape));
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->presses, 1);
    }
}

// The keypad asks for a long evaluation while it is the modal dialog: its Esc or F1 stops the
// work, and the dialog never gets that press (Esc would close it). A message box the work shows
// keeps its keys.
TEST_F(InputState, TheModalDialogThatAskedForTheWorkStopsItWithItsKeys) {
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_F1}) {
        SCOPED_TRACE(key);
        KeyCounter keypad;
        keypad.setWindowModality(Qt::ApplicationModal);
        keypad.show();
        {
            const AbortKeyWatch send;
            QCoreApplication::postEvent(&keypad, Key(QEvent::KeyPress, key));
            QCoreApplication::postEvent(&keypad, Key(QEvent::KeyRelease, key));
            PumpInputStateNow();
            EXPECT_TRUE(AbortKeyPressed());
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(keypad.presses, 0);
        {
            const AbortKeyWatch send;
            KeyCounter box;
            box.setWindowModality(Qt::ApplicationModal);
            box.show();
            QCoreApplication::postEvent(&box, Key(QEvent::KeyPress, key));
            PumpInputStateNow();
            EXPECT_FALSE(AbortKeyPressed());
            QCoreApplication::processEvents();
            EXPECT_EQ(box.presses, 1);
        }
    }
}

// Pointer moves that waited behind a stopped work would start it again (a drag's next
// revision): a pump drops them once a stop is seen, and delivers the key before the release, so
// that Esc ends the gesture first.
TEST_F(InputState, PointerMovesHeldBackBehindAStopAreDropped) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "not stopped");
        KeyCounter w;
        {
            const AbortKeyWatch drag;
            for (const QEvent::Type t :
                 {QEvent::MouseMove, QEvent::MouseMove, QEvent::MouseButtonRelease})
                PostButton(w, t, t == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton);
            if (stop) QCoreApplication::postEvent(&w, Key(QEvent::KeyPress, Qt::Key_Escape));
            PumpInputStateNow();
            EXPECT_EQ(AbortKeyPressed(), stop);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(w.order, stop ? "kr" : "mmr");
    }
}

// Records what reaches it, in order: a key by its text (Esc as "esc"), its release with a
// slash before it, a button's press and release as "down" and "up", a move as "move".
class Recorder : public QWidget {
public:
    Recorder() { setMouseTracking(true); }
    std::string seen;

protected:
    void keyPressEvent(QKeyEvent* e) override { Add(Name(*e)); }
    void keyReleaseEvent(QKeyEvent* e) override { Add("/" + Name(*e)); }
    void mousePressEvent(QMouseEvent*) override { Add("down"); }
    void mouseReleaseEvent(QMouseEvent*) override { Add("up"); }
    void mouseMoveEvent(QMouseEvent*) override { Add("move"); }

private:
    static std::string Name(const QKeyEvent& e) {
        return e.key() == Qt::Key_Escape ? "esc" : e.text().toStdString();
    }
    void Add(const std::string& what) { seen += (seen.empty() ? "" : " ") + what; }
};

// What was held back comes in the order it came. After a stop only the press that stopped the
// work and its release come, first (Esc ends the gesture before the rest), and the releases, so
// that no key or button stays down: the rest would start again what the stop ended.
TEST_F(InputState, AfterAStopOnlyTheStopAndTheReleasesHeldBackComeTheStopFirst) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "not stopped");
        Recorder w;
        {
            const AbortKeyWatch work;
            PostButton(w, QEvent::MouseButtonPress, Qt::LeftButton);
            PostButton(w, QEvent::MouseButtonRelease, Qt::NoButton);
            PostA(w);
            if (stop)
                for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(&w, Key(t, Qt::Key_Escape));
            PostButton(w, QEvent::MouseMove, Qt::NoButton);
            PumpInputStateNow();
            EXPECT_EQ(AbortKeyPressed(), stop);
            // A second pump holds them back again in the same order.
            PumpInputStateNow();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(w.seen, stop ? "esc /esc up /a" : "down up a /a move");
    }
}

// Long work under a drag holds every pointer move back: a pump keeps up to 4096 held events and
// drops further moves, never a key or a release, which the drag needs for its end.
TEST_F(InputState, PastTheLimitOfHeldInputOnlyPointerMovesAreDropped) {
    struct Case {
        int moves;
        int movesDelivered;
    };
    for (const Case c : {Case{4096, 4096}, Case{4097, 4096}}) {
        SCOPED_TRACE(c.moves);
        Recorder w;
        {
            const AbortKeyWatch work;
            for (int i = 0; i < c.moves; ++i) PostButton(w, QEvent::MouseMove, Qt::LeftButton);
            PostA(w);
            PostButton(w, QEvent::MouseButtonRelease, Qt::NoButton);
            PumpInputStateNow();
        }
        QCoreApplication::processEvents();
        int moves = 0;
        std::string rest;
        std::istringstream seen(w.seen);
        for (std::string what; seen >> what;)
            if (what == "move")
                ++moves;
            else
                rest += (rest.empty() ? "" : " ") + what;
        EXPECT_EQ(moves, c.movesDelivered) << "moves up to the limit should be delivered";
        EXPECT_EQ(rest, "a /a up") << "a key and a release past the limit should be delivered";
    }
}

// A stop ends the whole action: once stopped work that an event loop's handler ran has ended, the
// next work of the same handler starts stopped, until control is back in an event loop or new
// input other than a release comes from outside any work. A press the work acted on and forgot
// (the script asked, and goes on) leaves nothing, nor does work called before any event loop runs
// (the start-up's), nor work a loop's handler ran once that loop has ended.
TEST_F(InputState, AStopLastsUntilControlIsBackInAnEventLoop) {
    KeyCounter w;
    const auto stoppedWork = [&w] {
        const AbortKeyWatch work;
        QCoreApplication::postEvent(&w, Key(QEvent::KeyPress, Qt::Key_Escape));
        QCoreApplication::postEvent(&w, Key(QEvent::KeyRelease, Qt::Key_Escape));
        PumpInputStateNow();
        EXPECT_TRUE(AbortKeyPressed());
    };
    const auto nextWorkStopped = [] {
        const AbortKeyWatch next;
        return AbortKeyPressed() && WatchedWorkStopped();
    };
    stoppedWork();
    EXPECT_FALSE(nextWorkStopped()) << "no event loop runs";
    QCoreApplication::processEvents();

    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        stoppedWork();
        EXPECT_TRUE(StopOutlastsWork());
        EXPECT_FALSE(AbortKeyPressed()) << "no work: nothing is stopped";
        EXPECT_TRUE(nextWorkStopped());
        EXPECT_TRUE(nextWorkStopped()) << "the stop lasts for the whole handler";
        QCoreApplication::processEvents();
        EXPECT_FALSE(nextWorkStopped()) << "back in the event loop";

        stoppedWork();
        QCoreApplication::sendPostedEvents(&w); // the held-back keys, without the event loop
        EXPECT_TRUE(nextWorkStopped()) << "the stop's own keys, delivered after it";
        QTest::keyRelease(&w, Qt::Key_B);
        EXPECT_TRUE(nextWorkStopped()) << "a release begins nothing";
        QTest::keyClick(&w, Qt::Key_A);
        EXPECT_FALSE(nextWorkStopped()) << "new input from outside any work";
        QCoreApplication::processEvents();

        {
            const AbortKeyWatch script;
            QTest::keyClick(&w, Qt::Key_Escape);
            ForgetAbortKeyPress();
        }
        EXPECT_FALSE(StopOutlastsWork());
        EXPECT_FALSE(nextWorkStopped());

        // Stopped by a handler of a loop that has ended since (a dialog's): that handler is over.
        QEventLoop dialog;
        QTimer::singleShot(0, &dialog, [&] {
            stoppedWork();
            dialog.quit();
        });
        dialog.exec();
        EXPECT_FALSE(nextWorkStopped()) << "the dialog's loop has ended";
        loop.quit();
    });
    loop.exec();
}

// The notice that ends a lasting stop comes with the event loop's next turn, even when the rest of
// the stopped handler pumps and so takes it in: inside more work, or outside any work as a handler
// that asks for a key's state does. The rest of that handler stays stopped, and work a timer starts
// later is not.
TEST_F(InputState, TheNoticeThatEndsALastingStopSurvivesAPump) {
    enum class Rest { WorkThatPumps, PumpThenWork, PumpAlone };
    for (const Rest rest : {Rest::WorkThatPumps, Rest::PumpThenWork, Rest::PumpAlone}) {
        SCOPED_TRACE(rest == Rest::WorkThatPumps  ? "work that pumps"
                     : rest == Rest::PumpThenWork ? "a pump outside any work, then work"
                                                  : "a pump outside any work, last");
        KeyCounter w;
        bool restStopped = false;
        bool timersWorkStopped = true;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            {
                const AbortKeyWatch work;
                QCoreApplication::postEvent(&w, Key(QEvent::KeyPress, Qt::Key_Escape));
                QCoreApplication::postEvent(&w, Key(QEvent::KeyRelease, Qt::Key_Escape));
                PumpInputStateNow();
            }
            if (rest == Rest::WorkThatPumps) {
                const AbortKeyWatch next;
                restStopped = AbortKeyPressed();
                PumpInputStateNow();
            } else {
                PumpInputStateNow();
                if (rest == Rest::PumpThenWork) {
                    const AbortKeyWatch next;
                    restStopped = AbortKeyPressed();
                }
            }
            QTimer::singleShot(0, &loop, [&] {
                {
                    const AbortKeyWatch later;
                    timersWorkStopped = AbortKeyPressed();
                }
                loop.quit();
            });
        });
        loop.exec();
        if (rest != Rest::PumpAlone) {
            EXPECT_TRUE(restStopped) << "the rest of the stopped handler should start stopped";
        }
        EXPECT_FALSE(timersWorkStopped)
            << "the stop should end once control is back in the event loop";
    }
}

TEST_F(InputState, VirtualKeyTable) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers mods;
        int vk;
    };
    const Case cases[] = {
        {Qt::Key_A, {}, 0x41},
        {Qt::Key_Z, {}, 0x5A},
        {Qt::Key_0, {}, 0x30},
        {Qt::Key_9, {}, 0x39},
        {Qt::Key_5, Qt::KeypadModifier, 0x65},
        {Qt::Key_F1, {}, 0x70},
        {Qt::Key_F12, {}, 0x7B},
        {Qt::Key_Left, {}, 0x25},
        {Qt::Key_Up, {}, 0x26},
        {Qt::Key_Right, {}, 0x27},
        {Qt::Key_Down, {}, 0x28},
        {Qt::Key_Escape, {}, 0x1B},
        {Qt::Key_Space, {}, 0x20},
        {Qt::Key_Return, {}, 0x0D},
        {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
        {Qt::Key_Shift, {}, 0x10},
        {Qt::Key_Control, {}, 0x11},
        {Qt::Key_Alt, {}, 0x12},
        {Qt::Key_Exclam, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qtKey);
        EXPECT_EQ(VirtualKeyOfQtKey(c.qtKey, c.mods), c.vk);
    }
    EXPECT_FALSE(IsKeyDown(-1));
    EXPECT_FALSE(IsKeyDown(256));
    SetKeyDown(1000, true); // ignored, not a write out of bounds
}

TEST_F(InputState, CursorPositionCanBePinned) {
    SetCursorPosOverride(QPoint(12, 34));
    EXPECT_EQ(CursorPos(), QPoint(12, 34));
}

} // namespace
