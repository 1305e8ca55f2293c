// The program's modeless dialogs are tool windows of it: minimised by the graph window or the
// data panel, the program leaves none of them on the screen, and they come back with it. The
// note window stays above the program's own windows, not above another program's.
#include "dialogs/dialog_globals.h"
#include "dialogs/point_dialog.h"
#include "notes/doc_form.h"
#include "tests/desktop/desktop_session.h"
#include "tests/desktop/hidden_windows.h"
#include "tests/desktop/window_waits.h"
#include "tests/desktop/x_events.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

namespace {

// A lesson with the point P in its first row, its dialog and the note window open.
class DesktopDialogsWithProgram : public Desktop {
protected:
    QStringList Arguments() const override {
        return {QCoreApplication::applicationDirPath() + QStringLiteral("/sample/01_parabola.tvk")};
    }
    void SetUp() override {
        Desktop::SetUp();
        ShowDocForm();
        note = NoteWindow();
        OpenPointProperty(1, 3, true);
        point = OpenPointDialog();
        ASSERT_TRUE(note && point);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(note));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(point));
        Settle({graph, console, note, point});
    }
    void TearDown() override {
        if (point) point->reject();
        if (note) note->close();
        QTest::qWait(50);
        Desktop::TearDown();
    }

    std::vector<std::pair<const char*, QWidget*>> Windows() const {
        return {{"graph window", graph},
                {"data panel", console},
                {"note window", note},
                {"point dialog", point}};
    }
    // The windows of the program on the screen, by name.
    std::string OnScreen() const {
        std::string seen;
        for (const auto& [name, w] : Windows())
            if (Shown(*w)) seen += std::string(seen.empty() ? "" : ", ") + name;
        return seen.empty() ? "none" : seen;
    }

    QPointer<QWidget> note;
    QPointer<TPntProperty> point;
};

TEST_F(DesktopDialogsWithProgram, MinimisedWithTheProgramTheyComeBackWithIt) {
    for (QWidget* minimised : {static_cast<QWidget*>(graph), static_cast<QWidget*>(console)}) {
        SCOPED_TRACE(minimised == graph ? "graph window minimised" : "data panel minimised");
        ASSERT_TRUE(Minimise(*minimised));
        WaitUntil([this] { return OnScreen() == "none"; });
        // A dialog brought back by the program comes within a moment.
        QTest::qWait(500);
        EXPECT_EQ(OnScreen(), "none");
        SaveScreenshot(QStringLiteral("program_minimised"));

        AskToActivate(*graph);
        const bool back = WaitUntil([this] {
            for (const auto& [name, w] : Windows())
                if (!Shown(*w)) return false;
            return true;
        });
        EXPECT_TRUE(back) << "on the screen: " << OnScreen();
        Settle({graph, console, note, point});
    }
}

TEST_F(DesktopDialogsWithProgram, TheNoteWindowStaysAboveTheProgramOnly) {
    ASSERT_TRUE(CanFakeInput());
    for (QWidget* clicked : {static_cast<QWidget*>(graph), static_cast<QWidget*>(console)}) {
        AskToActivate(*clicked);
        WaitUntil([clicked] { return clicked->isActiveWindow(); });
        QTest::qWait(200);
        EXPECT_TRUE(StackedAbove(*note, *graph)) << "below the graph window";
        EXPECT_TRUE(StackedAbove(*note, *console)) << "below the data panel";
    }

    // Another program's window over the note window, clicked where the note leaves it free.
    const QRect n = note->frameGeometry();
    OtherProgram other(n.size() + QSize(120, 120));
    other.MoveTo(n.topLeft() - QPoint(60, 60));
    QTest::qWait(300);
    const QPoint free = other.Middle() - QPoint(n.width() / 2 + 50, n.height() / 2 + 50);
    Click(free);
    ASSERT_TRUE(WaitUntil([&other] { return other.Focused(); }));
    QTest::qWait(200);
    SaveScreenshot(QStringLiteral("note_below_other_program"));
    EXPECT_TRUE(StackedAbove(other.Id(), *note)) << "the note window stays above it";
    EXPECT_TRUE(StackedAbove(*point, *console)) << "the point dialog went below the data panel";
    EXPECT_FALSE(StackedAbove(other.Id(), *point)) << "the point dialog went below it";
}

} // namespace
