// The program's modeless dialogs are tool windows of it: minimised by the graph window or the
// data panel, the program leaves none of them on the screen, and they come back with it. The
// note window stays above the program's own windows, not above another program's.
#include "dialogs/dialog_globals.h"
#include "dialogs/integral_window.h"
#include "dialogs/options_dialog.h"
#include "dialogs/point_dialog.h"
#include "dialogs/value_window.h"
#include "graphwindow/paint_box.h"
#include "graphwindow/tool_palette.h"
#include "notes/doc_form.h"
#include "tests/desktop/desktop_session.h"
#include "tests/desktop/hidden_windows.h"
#include "tests/desktop/window_waits.h"
#include "tests/desktop/x_events.h"

#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QWidget>

#include <functional>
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
        dialogs = {{"note window", note}, {"point dialog", point.data()}};
        ASSERT_TRUE(WaitUntil([this] { return AllShown(); })) << "on the screen: " << OnScreen();
        Settle({graph, console, note, point});
    }
    void TearDown() override {
        for (const auto& [name, w] : dialogs)
            if (w) w->close();
        QTest::qWait(50);
        Desktop::TearDown();
    }

    std::vector<std::pair<const char*, QWidget*>> Windows() const {
        std::vector<std::pair<const char*, QWidget*>> all{{"graph window", graph},
                                                          {"data panel", console}};
        for (const auto& [name, w] : dialogs) all.emplace_back(name, w);
        return all;
    }
    bool AllShown() const {
        for (const auto& [name, w] : Windows())
            if (!w || !Shown(*w)) return false;
        return true;
    }
    // The windows of the program on the screen, by name.
    std::string OnScreen() const {
        std::string seen;
        for (const auto& [name, w] : Windows())
            if (w && Shown(*w)) seen += std::string(seen.empty() ? "" : ", ") + name;
        return seen.empty() ? "none" : seen;
    }
    // Minimises `window` through the window manager: nothing of the program stays on the
    // screen, and all comes back when the graph window is brought back as a task bar does.
    void ExpectAwayAndBack(QWidget& window) {
        ASSERT_TRUE(Minimise(window));
        WaitUntil([this] { return OnScreen() == "none"; });
        // A dialog the program brought back would be here within a moment.
        QTest::qWait(500);
        EXPECT_EQ(OnScreen(), "none");
        SaveScreenshot(QStringLiteral("program_minimised"));
        AskToActivate(*graph);
        EXPECT_TRUE(WaitUntil([this] { return AllShown(); })) << "on the screen: " << OnScreen();
        Settle({graph, console});
    }

    QPointer<QWidget> note;
    QPointer<TPntProperty> point;
    // The dialogs open, by name.
    std::vector<std::pair<const char*, QPointer<QWidget>>> dialogs;
};

TEST_F(DesktopDialogsWithProgram, MinimisedWithTheProgramTheyComeBackWithIt) {
    for (QWidget* minimised : {static_cast<QWidget*>(graph), static_cast<QWidget*>(console)}) {
        SCOPED_TRACE(minimised == graph ? "graph window minimised" : "data panel minimised");
        ExpectAwayAndBack(*minimised);
    }
}

// The value and integral windows and the new connected figure's dialog, each opened by its tool
// with the note window open, go and come back too; with a modal dialog open, the print dialog or
// a tool window run modally (the formula keypad, the options dialog), the program's minimise
// comes straight back.
TEST_F(DesktopDialogsWithProgram, TheValueWindowsAndTheFigureDialogGoTooAndAModalBringsAllBack) {
    ASSERT_TRUE(CanFakeInput());
    point->reject();
    const auto minimiseUnder = [this](QWidget& modal) {
        const LeftTheScreen left(modal);
        if (!Minimise(*graph)) return;
        EXPECT_TRUE(WaitUntil([&] { return Shown(modal) && AllShown(); }))
            << "on the screen: " << OnScreen();
        // A tool window stays on the screen; the window manager takes the print dialog along.
        if (modal.windowType() == Qt::Tool) {
            EXPECT_FALSE(left.Seen()) << "it left the screen";
        }
    };
    const QToolButton& figure = *graph->Palette().tbconnect;
    const struct {
        const char* name;
        std::function<void()> open;
        const QPointer<QWidget>& window;
    } rows[] = {{"value window", ToggleValueWindow, FormYValue},
                {"integral window", ToggleIntegralWindow, FormIvalue},
                {"connected figure dialog",
                 [&figure] { Click(figure.mapToGlobal(figure.rect().center())); }, SegProperty}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        r.open();
        ASSERT_TRUE(WaitUntil([&r] { return !r.window.isNull(); }));
        dialogs = {{"note window", note}, {r.name, r.window}};
        ASSERT_TRUE(WaitUntil([this] { return AllShown(); })) << "on the screen: " << OnScreen();
        Settle({graph, console});
        ExpectAwayAndBack(*graph);
        WhileModal([this] { console->nprintClick(); }, minimiseUnder);
        r.window->close();
        QTest::qWait(300);
    }
    dialogs = {{"note window", note}};
    const struct {
        const char* name;
        std::function<void()> open;
    } modals[] = {{"keypad", [this] { console->AddButton[1]->click(); }},
                  {"options dialog", [] { OpenOptionsDialog(opRegular); }}};
    for (const auto& m : modals) {
        SCOPED_TRACE(m.name);
        WhileModal(m.open, minimiseUnder);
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

    {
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

    // With the note window alone open, clicks on an empty part of the graph area, of the data
    // panel and on the graph window's caption: the first activates the window, and the window
    // manager raises the active window again on each later one.
    point->reject();
    const QWidget& area = *graph->Area().GPaint;
    const QWidget& rows = *console->ScrollBox1->viewport();
    const QRect frame = FrameOnScreen(*graph);
    const struct {
        const char* name;
        QPoint at;
    } places[] = {{"graph area", area.mapToGlobal(QPoint(30, area.height() - 30))},
                  {"data panel", rows.mapToGlobal(QPoint(rows.width() / 2, rows.height() - 30))},
                  {"graph window's caption",
                   QPoint(frame.left() + frame.width() / 4,
                          (frame.top() + graph->mapToGlobal(QPoint(0, 0)).y()) / 2)}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        ASSERT_FALSE(FrameOnScreen(*note).contains(p.at));
        for (int click = 1; click <= 3; ++click) {
            SCOPED_TRACE(click);
            Click(p.at);
            // Apart enough not to make a double-click.
            QTest::qWait(600);
            EXPECT_TRUE(StackedAbove(*note, *graph)) << "below the graph window";
            EXPECT_TRUE(StackedAbove(*note, *console)) << "below the data panel";
        }
    }
    SaveScreenshot(QStringLiteral("note_after_clicks"));

    // A modal dialog open, the window manager raises it with the graph window clicked: the note
    // window stays below it.
    WhileModal([this] { console->nprintClick(); },
               [&](QWidget& modal) {
                   Click(places[0].at);
                   QTest::qWait(600);
                   EXPECT_TRUE(StackedAbove(modal, *note)) << "the note window came over it";
               });
}

} // namespace
