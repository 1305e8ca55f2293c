// The program's windows on a real desktop, under a window manager that frames them: the first
// start fits both windows on the screen, opening a project again and again keeps their sizes and
// places, a saved project opened again shows them where they were saved, and dialogs closed and
// opened again come back where they were. Run by run_desktop.sh on an Xvfb screen with openbox;
// screenshots go into the build folder.
#include "core/window_offsets.h"
#include "dialogs/options_dialog.h"
#include "dialogs/point_dialog.h"
#include "dialogs/segment_dialog.h"
#include "notes/doc_form.h"
#include "tests/desktop/desktop_session.h"
#include "tests/desktop/window_manager.h"
#include "tests/support/scripted_messages.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

TEST_F(Desktop, FirstStartFitsBothWindows) {
    ExpectBothFit();
    SaveScreenshot(QStringLiteral("first_start"));
}

// A project named on the command line, as a file manager opens it, is fitted to the screen once
// the window manager has framed the windows, which it may do without moving them.
class DesktopCommandLine : public Desktop {
protected:
    QStringList Arguments() const override {
        return {QCoreApplication::applicationDirPath() +
                QStringLiteral("/sample/02_circle_and_region.tvk")};
    }
};

TEST_F(DesktopCommandLine, AProjectOnTheCommandLineFitsBothWindows) {
    EXPECT_EQ(graph->windowTitle(), QStringLiteral("TARVIK : 02_circle_and_region"));
    ExpectBothFit();
    SaveScreenshot(QStringLiteral("command_line"));
}

// One project opened three times from the File menu, then saved and opened again: the same
// geometry every time, both windows on the screen side by side.
TEST_F(Desktop, OpeningAProjectAgainKeepsTheWindows) {
    const QString sample =
        QCoreApplication::applicationDirPath() + QStringLiteral("/sample/01_parabola.tvk");
    QString answer = sample;
    ProjectHooks().OpenFileName = [&answer](QWidget*, const TProjectHooks::TFileDialog&) {
        return answer;
    };
    ScriptedMessages messages(mrOk);
    std::vector<Geometry> seen;
    for (int i = 0; i < 3; ++i) {
        console->OpenFileClick();
        Settle({graph, console});
        seen.push_back(Now());
        ExpectBothFit();
    }
    SaveScreenshot(QStringLiteral("third_open"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ProjectHooks().SaveFileName = [&dir](QWidget*, TProjectHooks::TFileDialog&) {
        return dir.filePath(QStringLiteral("saved.tvk"));
    };
    console->NewWriteClick();
    answer = dir.filePath(QStringLiteral("saved.tvk"));
    console->OpenFileClick();
    Settle({graph, console});
    seen.push_back(Now());
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], seen[0]) << "open " << i + 1 << ": " << Describe(seen[i]) << ", first "
                                    << Describe(seen[0]);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

// The user moves the windows by the graph window's caption and saves the lesson; opened again
// from the command line, and so ten times over with a save each time, it shows the windows where
// they were saved.
TEST_F(Desktop, AProjectOpenedAgainShowsTheWindowsWhereTheyWereSaved) {
    const QRect moved = graph->geometry().translated(-40, 0);
    AskWindowManager(*graph, moved);
    ASSERT_TRUE(WaitFor([&] { return graph->geometry() == moved; }, {graph, console}))
        << Describe(Now()) << ", asked " << Text(moved);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lesson = dir.filePath(QStringLiteral("lesson.tvk"));
    ProjectHooks().SaveFileName = [&lesson](QWidget*, TProjectHooks::TFileDialog&) {
        return lesson;
    };
    ScriptedMessages messages(mrOk);
    console->NewWriteClick();
    const Geometry saved = Now();
    for (int i = 1; i <= 10; ++i) {
        Restart({lesson});
        EXPECT_EQ(Now(), saved) << "opening " << i << ": " << Describe(Now()) << ", saved "
                                << Describe(saved);
        console->overwriteClick();
    }
    ExpectBothFit();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

// A dialog that is opened and closed five times comes back where it was each time, inside the
// available area.
class DesktopDialogs : public Desktop {
protected:
    // Opens a non-modal dialog with `open`, waits for its frame, closes it; five times.
    void ExpectStays(const char* name, const std::function<QWidget*()>& open) {
        SCOPED_TRACE(name);
        const QRect work = graph->screen()->availableGeometry();
        std::vector<QRect> places;   // frames
        std::vector<QPoint> clients; // client areas: a slow window manager may frame late
        for (int i = 0; i < 5; ++i) {
            QWidget* d = open();
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
            Settle({d});
            places.push_back(d->frameGeometry());
            clients.push_back(d->geometry().topLeft());
            EXPECT_TRUE(work.contains(places.back())) << Text(places.back());
            d->close();
            QTest::qWait(50);
        }
        for (std::size_t i = 1; i < places.size(); ++i)
            EXPECT_EQ(clients[i], clients[0])
                << "opening " << i + 1 << ": " << Text(places[i]) << ", first " << Text(places[0]);
    }

    // The same for a modal dialog that `open` runs; it is closed from inside its loop.
    void ExpectModalStays(const char* name, const std::function<void()>& open) {
        SCOPED_TRACE(name);
        const QRect work = graph->screen()->availableGeometry();
        std::vector<QRect> places;   // frames
        std::vector<QPoint> clients; // client areas: a slow window manager may frame late
        for (int i = 0; i < 5; ++i) {
            QTimer::singleShot(0, [&places, &clients] {
                QWidget* d = nullptr;
                for (int wait = 0; wait < 100 && !d; ++wait) {
                    QTest::qWait(20);
                    d = QApplication::activeModalWidget();
                }
                if (!d) return;
                (void)QTest::qWaitForWindowExposed(d);
                Settle({d});
                places.push_back(d->frameGeometry());
                clients.push_back(d->geometry().topLeft());
                if (auto* dialog = qobject_cast<QDialog*>(d)) dialog->reject();
            });
            open();
            ASSERT_EQ(places.size(), std::size_t(i + 1));
            EXPECT_TRUE(work.contains(places.back())) << Text(places.back());
        }
        for (std::size_t i = 1; i < places.size(); ++i)
            EXPECT_EQ(clients[i], clients[0])
                << "opening " << i + 1 << ": " << Text(places[i]) << ", first " << Text(places[0]);
    }
};

TEST_F(DesktopDialogs, ClosedAndOpenedAgainTheyStayWhereTheyWere) {
    ExpectStays("note window", [] {
        ShowDocForm();
        return static_cast<QWidget*>(NoteWindow());
    });
    ExpectStays("point dialog", [] {
        OpenPointProperty(1, 4, true);
        return static_cast<QWidget*>(OpenPointDialog());
    });
    ExpectStays("connected-figure dialog", [this] {
        console->AddButton[8]->click();
        return static_cast<QWidget*>(OpenSegmentDialog());
    });
    ExpectModalStays("options dialog", [] { OpenOptionsDialog(1); });
    ExpectModalStays("print dialog", [this] { console->nprintClick(); });
}

} // namespace
