// A dialog the window manager minimises: openbox minimises the windows it belongs to along with
// it, the data panel and the graph window, and leaves nothing of the program on the screen. The
// dialog comes back by itself, modal or not, the program's own or Qt's, and the windows taken
// along come back with it. A dialog asked for again while it is open comes to the front.
#include "datapanel/object_rows.h"
#include "datapanel/row_image.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/point_dialog.h"
#include "graphwindow/background_picture.h"
#include "graphwindow/tool_palette.h"
#include "notes/doc_form.h"
#include "tests/desktop/desktop_session.h"
#include "tests/desktop/hidden_windows.h"
#include "tests/desktop/window_manager.h"
#include "tests/desktop/window_waits.h"
#include "tests/desktop/x_events.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>

namespace {

class DesktopMinimisedDialogs : public Desktop {
protected:
    // Minimises `dialog` through the window manager: it comes back, with the focus, and the
    // graph window and the data panel are on the screen with it.
    void ExpectBackAfterMinimise(QWidget& dialog) {
        if (!Minimise(dialog)) return;
        QElapsedTimer clock;
        clock.start();
        const bool back = WaitUntil([&] {
            return Shown(dialog) && dialog.isActiveWindow() && Shown(*graph) && Shown(*console);
        });
        EXPECT_TRUE(back) << "dialog " << Shown(dialog) << ", graph window " << Shown(*graph)
                          << ", data panel " << Shown(*console);
        if (back) std::printf("  back after %lld ms\n", static_cast<long long>(clock.elapsed()));
    }
};

// The modal dialogs of printing, of the file choices and the question over a file dialog.
TEST_F(DesktopMinimisedDialogs, AMinimisedModalDialogComesBackWithTheProgram) {
    ASSERT_TRUE(CanFakeInput());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString taken = dir.filePath(QStringLiteral("lesson.tvk"));
    QFile file(taken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        const char* dialog;
        std::function<void()> open;
        bool replaceQuestion;
    } dialogs[] = {
        {"印刷", [this] { console->nprintClick(); }, false},
        {"プロジェクトを開く", [this] { console->OpenFileClick(); }, false},
        {"背景の画像を開く", [this] { graph->Background().mnBGFileClick(); }, false},
        {"画像の保存", [this] { console->nsaveBmpClick(); }, false},
        {"プロジェクトの保存, the replace question", [this] { console->NewWriteClick(); }, true},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.dialog);
        WhileModal(d.open, [&](QWidget& dialog) {
            if (!d.replaceQuestion) {
                ExpectBackAfterMinimise(dialog);
                SaveScreenshot(QStringLiteral("minimised_dialog_back"));
                return;
            }
            QTest::keyClicks(QApplication::focusWidget(), taken);
            WhileModal([] { PressKey(kKeyReturn); },
                       [&](QWidget& question) {
                           EXPECT_NE(&question, &dialog);
                           ExpectBackAfterMinimise(question);
                           EXPECT_TRUE(Shown(dialog));
                       });
        });
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// Modeless dialogs: the new connected figure's, whose open dialog keeps the panel's other
// sections greyed, and the note window.
TEST_F(DesktopMinimisedDialogs, AMinimisedModelessDialogComesBackWithTheProgram) {
    ASSERT_TRUE(CanFakeInput());
    const struct {
        const char* dialog;
        std::function<void()> open;
        std::function<QWidget*()> find;
    } dialogs[] = {
        {"連結図形",
         [this] {
             const QToolButton& b = *graph->Palette().tbconnect;
             Click(b.mapToGlobal(b.rect().center()));
         },
         [] { return SegProperty.data(); }},
        {"ノート",
         [this] {
             const QToolButton& b = *console->AddButton[7];
             Click(b.mapToGlobal(b.rect().center()));
         },
         [] { return docForm.data(); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.dialog);
        const bool shown = WhenShown(d.open, d.find, [this](QWidget& dialog) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            ExpectBackAfterMinimise(dialog);
            const QWidget* keys = QApplication::focusWidget();
            EXPECT_TRUE(keys && dialog.isAncestorOf(keys)) << "the keys go elsewhere";
            dialog.close();
        });
        // The window manager takes the closed dialog's frame off the screen.
        QTest::qWait(300);
        EXPECT_TRUE(shown) << "no dialog came";
    }
}

// P's dialog is open and another program has the focus: a double-click on P's row brings the
// dialog to the front, with the keys.
class DesktopAskedAgain : public Desktop {
protected:
    QStringList Arguments() const override {
        return {QCoreApplication::applicationDirPath() + QStringLiteral("/sample/01_parabola.tvk")};
    }
};

TEST_F(DesktopAskedAgain, ADoubleClickOnTheRowOfAnOpenDialogBringsItToTheFront) {
    ASSERT_TRUE(CanFakeInput());
    const QWidget& row = *console->Rows->PntLIst[1].YImage;
    // The row's formula, at its left: the row runs on past the panel's right edge.
    const QPoint at = row.mapToGlobal(QPoint(30, row.height() / 2));
    Click(at, 2);
    ASSERT_TRUE(WaitUntil([] { return OpenPointDialog() && Shown(*OpenPointDialog()); }));
    TPntProperty* d = OpenPointDialog();
    // The dialog opened over the row: the user moves it onto the graph window.
    QRect moved = d->geometry();
    moved.moveTopLeft(graph->geometry().topLeft() + QPoint(20, 20));
    AskWindowManager(*d, moved);
    ASSERT_TRUE(WaitFor([&] { return d->geometry() == moved; }, {d}))
        << Text(d->geometry()) << ", asked " << Text(moved);
    ASSERT_FALSE(d->frameGeometry().contains(at));
    OtherProgram other(QSize(150, 100));
    QTest::qWait(300);
    Click(other.Middle());
    ASSERT_TRUE(WaitUntil([&other] { return other.Focused(); }));
    ASSERT_FALSE(d->isActiveWindow());
    Click(at, 2);
    EXPECT_TRUE(WaitUntil([d] { return d->isActiveWindow(); })) << "the dialog did not come";
    EXPECT_EQ(OpenPointDialog(), d);
    PressKey(kKeyEscape);
    EXPECT_TRUE(WaitUntil([] { return !OpenPointDialog(); })) << "Esc did not reach the dialog";
}

} // namespace
