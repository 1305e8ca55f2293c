// Dialogs under a window manager open with their whole frame on the screen, also when the window
// manager puts one at the screen's top-left with its caption above the screen as it maps it. A
// dialog that comes up under the pointer takes neither the rest of the double-click that opened
// it nor the resting pointer for the user's: the next click and the pointer's first move are.
#include "datapanel/object_rows.h"
#include "dialogs/calc_form.h"
#include "datapanel/row_image.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/point_dialog.h"
#include "dialogs/set_color_form.h"
#include "notes/doc_form.h"
#include "tests/desktop/desktop_session.h"
#include "tests/desktop/window_manager.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <iostream>

namespace {

// On a busy machine the window manager put a dialog it had just mapped at the screen's top-left,
// its caption above the screen. Here a request of the program's own for that place reaches the
// window manager just after it mapped the dialog, or once its frame is known and the watch has
// looked at it: the dialog comes back where it was placed, its whole frame on the screen.
using DesktopDialogFrames = Desktop;

TEST_F(DesktopDialogFrames, PutAtTheTopJustAfterItMapsADialogComesBackWhereItWasPlaced) {
    const QRect work = graph->screen()->availableGeometry();
    // `framed`: the move comes after the frame is known and the watch has looked at it.
    const auto expectOnScreen = [&work](QWidget& d, bool framed) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // Framed later than that, the watch would be over before the move: nothing to see.
        if (framed && !QTest::qWaitFor([&d] { return d.frameGeometry() != d.geometry(); }, 1000)) {
            std::cout << "the window manager framed the dialog late: no move while watched\n";
            return;
        }
        QTest::qWait(framed ? 200 : 100);
        // The client area: on a busy machine the frame may not be known yet.
        const QRect placed = d.geometry();
        RequestPlaceBehindQt(d, work.topLeft());
        QTest::qWait(300);
        Settle({&d});
        EXPECT_EQ(d.geometry(), placed) << Text(d.geometry()) << ", placed " << Text(placed);
        EXPECT_TRUE(work.contains(d.frameGeometry()))
            << Text(d.frameGeometry()) << " on " << Text(work);
    };
    const struct {
        const char* name;
        std::function<QWidget*()> open;
        bool framed = false;
    } dialogs[] = {
        {"point dialog",
         [] {
             OpenPointProperty(1, 4, true);
             return static_cast<QWidget*>(OpenPointDialog());
         }},
        {"note window",
         [] {
             ShowDocForm();
             return static_cast<QWidget*>(NoteWindow());
         }},
        {"point dialog, framed and looked at",
         [] {
             OpenPointProperty(1, 4, true);
             return static_cast<QWidget*>(OpenPointDialog());
         },
         true},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        QWidget* dialog = d.open();
        ASSERT_NE(dialog, nullptr);
        expectOnScreen(*dialog, d.framed);
        dialog->close();
        QTest::qWait(50);
    }
    // The print dialog runs modally: looked at from inside its loop.
    SCOPED_TRACE("print dialog");
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* d = nullptr;
        for (int wait = 0; wait < 100 && !d; ++wait) {
            d = QApplication::activeModalWidget();
            if (!d) QTest::qWait(20);
        }
        if (!d) return;
        seen = true;
        expectOnScreen(*d, false);
        static_cast<QDialog*>(d)->reject();
    });
    console->nprintClick();
    EXPECT_TRUE(seen);
}

// Within the two seconds a showing is watched, every window-manager move that puts the dialog's
// caption above the screen brings it back where it was placed: also a second move after a
// harmless one, and on a dialog shown again whose frame was known when it was placed.
TEST_F(DesktopDialogFrames, EveryMoveOffTheScreenWithinTheWatchComesBackWhereItWasPlaced) {
    const QRect work = graph->screen()->availableGeometry();
    auto* keypad = dynamic_cast<TCalcForm*>(CalcForm.data());
    ASSERT_NE(keypad, nullptr);
    // The keypad lives as long as the program: shown, framed and closed, it keeps its frame.
    keypad->ToggleCalculator();
    ASSERT_TRUE(QTest::qWaitFor([keypad] { return keypad->frameGeometry() != keypad->geometry(); },
                                5000));
    QTest::qWait(300);
    keypad->ToggleCalculator();
    QTest::qWait(100);
    const struct {
        const char* name;
        std::function<QWidget*()> open;
        bool harmlessFirst;
    } rows[] = {
        {"keypad shown again",
         [keypad] {
             keypad->ToggleCalculator();
             return static_cast<QWidget*>(keypad);
         },
         false},
        {"keypad shown again, moved within the screen first",
         [keypad] {
             keypad->ToggleCalculator();
             return static_cast<QWidget*>(keypad);
         },
         true},
        {"point dialog, moved within the screen first",
         [] {
             OpenPointProperty(1, 4, true);
             return static_cast<QWidget*>(OpenPointDialog());
         },
         true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QWidget* d = r.open();
        ASSERT_NE(d, nullptr);
        const QRect placed = d->geometry();
        if (d == keypad) {
            ASSERT_NE(d->frameGeometry(), d->geometry()) << "no frame known when it was placed";
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        ASSERT_TRUE(QTest::qWaitFor([d] { return d->frameGeometry() != d->geometry(); }, 1000));
        if (r.harmlessFirst) {
            const QPoint aside = placed.topLeft() + QPoint(30, 30);
            RequestPlaceBehindQt(*d, aside);
            ASSERT_TRUE(QTest::qWaitFor([&] { return d->geometry().topLeft() == aside; }, 500))
                << Text(d->geometry()) << ", asked " << Text(QRect(aside, placed.size()));
        }
        RequestPlaceBehindQt(*d, work.topLeft());
        QTest::qWait(300);
        Settle({d});
        EXPECT_EQ(d->geometry(), placed) << Text(d->geometry()) << ", placed " << Text(placed);
        EXPECT_TRUE(work.contains(d->frameGeometry()))
            << Text(d->frameGeometry()) << " on " << Text(work);
        if (d == keypad)
            keypad->ToggleCalculator();
        else
            d->close();
        QTest::qWait(100);
    }
}

// A lesson with the point P in its first row.
class DesktopRowDialogs : public Desktop {
protected:
    QStringList Arguments() const override {
        return {QCoreApplication::applicationDirPath() + QStringLiteral("/sample/01_parabola.tvk")};
    }

    TPntProperty* OpenP() {
        OpenPointProperty(1, 3, true);
        TPntProperty* d = OpenPointDialog();
        if (!d || !QTest::qWaitForWindowExposed(d)) return nullptr;
        QTest::qWait(300);
        Settle({d});
        return d;
    }

    // A press or a release of the left button at the screen point `at`, as the window system
    // hands it to `window`, at the time `ms`.
    static void Button(QWindow* window, QPoint at, bool press, int ms) {
        qt_handleMouseEvent(window, window->mapFromGlobal(at), at,
                            press ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                            press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease,
                            Qt::NoModifier, ms);
    }
};

// The row's first click opens P's dialog under the pointer, where the dialog's circle button
// lies; the second click of the double-click lands on it and is the double-click's, not the
// user's: P stays a point. A click after the pointer moved is the user's.
TEST_F(DesktopRowDialogs, TheRestOfADoubleClickOnARowLeavesItsDialogAlone) {
    // The dialog was last left with its circle button over the row.
    TPntProperty* d = OpenP();
    ASSERT_NE(d, nullptr);
    const QToolButton& circle = *d->KindButton[2];
    const QPoint button = circle.mapToGlobal(circle.rect().center());
    QWidget& row = *console->Rows->PntLIst[1].YImage;
    const QRect rowArea(row.mapToGlobal(QPoint(0, 0)), row.size());
    const QPoint at(std::clamp(button.x(), rowArea.left(), rowArea.right()), rowArea.center().y());
    const QRect moved = d->geometry().translated(at - button);
    AskWindowManager(*d, moved);
    ASSERT_TRUE(WaitFor([&] { return d->geometry() == moved; }, {d}))
        << Text(d->geometry()) << ", asked " << Text(moved);
    d->reject();
    QTest::qWait(50);

    QCursor::setPos(at);
    QTest::qWait(100);
    const int t = QTest::lastMouseTimestamp + 1000;
    QTest::lastMouseTimestamp = t + 10000;
    Button(console->windowHandle(), at, true, t);
    Button(console->windowHandle(), at, false, t + 60);
    d = OpenPointDialog();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    ASSERT_EQ(d->geometry().topLeft(), moved.topLeft());
    // The window manager's grab as it gives the dialog the focus: the resting pointer leaves the
    // dialog and enters it again.
    QWindow* w = d->windowHandle();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
    QEnterEvent enter(w->mapFromGlobal(QPointF(at)), w->mapFromGlobal(QPointF(at)), QPointF(at));
    QCoreApplication::sendEvent(w, &enter);
    Button(d->windowHandle(), at, true, t + 150);
    Button(d->windowHandle(), at, false, t + 210);
    QTest::qWait(100);
    EXPECT_TRUE(d->KindButton[1]->isChecked());
    EXPECT_FALSE(d->KindButton[2]->isChecked());

    const QPoint nearby = at + QPoint(1, 0);
    QCursor::setPos(nearby);
    QTest::qWait(100);
    Button(d->windowHandle(), nearby, true, t + 2000);
    Button(d->windowHandle(), nearby, false, t + 2060);
    QTest::qWait(100);
    EXPECT_TRUE(d->KindButton[2]->isChecked());
    d->reject();
}

// Opened under the resting pointer, the dialog does not open the picker of the button there;
// the pointer's first move over it does.
TEST_F(DesktopRowDialogs, APointerRestingWhereTheDialogOpensOpensNoPickerUntilItMoves) {
    TPntProperty* d = OpenP();
    ASSERT_NE(d, nullptr);
    const QToolButton& locus = *d->SBLocus;
    const QPoint at = locus.mapToGlobal(locus.rect().center());
    d->reject();
    QTest::qWait(50);
    QCursor::setPos(at);
    QTest::qWait(100);
    d = OpenP();
    ASSERT_NE(d, nullptr);
    SaveScreenshot(QStringLiteral("point_dialog_under_pointer"));
    EXPECT_FALSE(FmSetColor && FmSetColor->isVisible());
    QCursor::setPos(at + QPoint(2, 0));
    EXPECT_TRUE(QTest::qWaitFor([] { return FmSetColor && FmSetColor->isVisible(); }, 2000));
    if (FmSetColor) FmSetColor->HidePicker();
    d->reject();
}

} // namespace
