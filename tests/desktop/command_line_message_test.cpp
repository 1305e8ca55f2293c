// A lesson named on the command line that the reader refuses: its message comes while the
// program's windows are being shown, framed and placed, whether the window manager frames them
// at once or late, and it stays on the screen until it is answered. Run by run_desktop.sh on an
// Xvfb screen with openbox.
#include "core/message_form.h"
#include "tests/desktop/desktop_session.h"
#include "tests/desktop/window_waits.h"
#include "tests/desktop/x_events.h"
#include "tests/support/hang_guard.h"
#include "tests/support/refused_lesson.h"
#include "tests/support/test_time_bound.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <thread>

#include <sys/types.h>

namespace {

// The window manager stopped for `ms` from now, as a busy one is slow to frame the windows that
// are shown meanwhile; run_desktop.sh names its process.
class WindowManagerStopped {
public:
    explicit WindowManagerStopped(int ms)
        : pid(static_cast<pid_t>(qEnvironmentVariableIntValue("DESKTOP_WM_PID"))) {
        if (ms <= 0 || pid <= 0) return;
        ::kill(pid, SIGSTOP);
        going = std::thread([this, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            ::kill(pid, SIGCONT);
        });
    }
    ~WindowManagerStopped() {
        if (going.joinable()) going.join();
    }
    WindowManagerStopped(const WindowManagerStopped&) = delete;
    WindowManagerStopped& operator=(const WindowManagerStopped&) = delete;

private:
    pid_t pid;
    std::thread going;
};

// What became of the first message of the program: whether it came, whether it was on the screen
// at every look until the test answered it with Enter after `standMs`, and whether it went then.
struct MessageSeen {
    bool came = false;
    bool goneUnanswered = false;
    bool answered = false;
    bool goneAfterAnswer = false;
    QString title;
};

class MessageWatch {
public:
    explicit MessageWatch(int standMs) : standMs(standMs) {
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [this] { Look(); });
        look.start();
    }
    const MessageSeen& Seen() {
        look.stop();
        if (seen.came && !seen.answered && !seen.goneUnanswered) seen.goneUnanswered = !box;
        return seen;
    }

private:
    void Look() {
        if (!seen.came) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = dynamic_cast<TMsgForm*>(w); form && form->isVisible()) box = form;
            if (!box) return;
            seen.came = true;
            seen.title = box->windowTitle();
            since.start();
            return;
        }
        if (seen.answered || seen.goneUnanswered) return;
        if (!box || !box->isVisible()) {
            seen.goneUnanswered = true;
            return;
        }
        if (since.elapsed() < standMs) return;
        look.stop();
        seen.answered = true;
        // The key goes to the window with the focus, as a user's does.
        if (QTest::qWaitForWindowActive(box)) PressKey(kKeyReturn);
        seen.goneAfterAnswer = WaitUntil([this] { return !box || !box->isVisible(); });
    }

    int standMs;
    QTimer look;
    QElapsedTimer since;
    QPointer<QWidget> box;
    MessageSeen seen;
};

using DesktopCommandLineMessage = Desktop;

TEST_F(DesktopCommandLineMessage, ARefusedLessonsMessageStaysUntilItIsAnswered) {
    TestTimeBound::Allow(std::chrono::seconds(600)); // the message stands for seconds in each row
    ASSERT_TRUE(CanFakeInput());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lesson = dir.filePath(QStringLiteral("swapped.tvk"));
    ASSERT_TRUE(WriteLessonWithSwappedSections(lesson));
    // Each row opens the lesson anew: the window manager frames the windows at once, or only
    // once the opening has given up waiting for the frames and the message is up, or at once
    // with the start-up's event loops ended by a quit asked for before the main loop runs.
    const struct {
        const char* what;
        int windowManagerStoppedMs;
        bool quitWhileWaiting;
    } rows[] = {{"window manager quick", 0, false},
                {"window manager slow past the wait for the frames", 3000, false},
                {"event loops ended during the start-up", 0, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const HangGuard guard("the opening of the refused lesson");
        MessageWatch watch(r.windowManagerStoppedMs + 2500);
        if (r.quitWhileWaiting) QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        {
            const WindowManagerStopped stopped(r.windowManagerStoppedMs);
            Restart({lesson});
        }
        if (r.quitWhileWaiting) TakeBackEarlyQuit();
        const MessageSeen& seen = watch.Seen();
        EXPECT_TRUE(seen.came) << "no message";
        EXPECT_EQ(seen.title, QStringLiteral("エラー"));
        EXPECT_FALSE(seen.goneUnanswered) << "the message went unanswered";
        EXPECT_TRUE(seen.answered && seen.goneAfterAnswer) << "Enter did not answer it";
    }
}

} // namespace
