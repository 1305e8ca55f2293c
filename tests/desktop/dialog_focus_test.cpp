// Dialogs under a window manager take the keys when they open, also when a modal window closed
// just before: the function dialog that follows the keypad answers Enter at once. A dialog that
// a row, a menu or the palette opens takes the keys also when the click that opened it was the
// first of a double-click.
#include "core/document_tables.h"
#include "core/template_records.h"
#include "datapanel/object_rows.h"
#include "datapanel/row_image.h"
#include "dialogs/dialog_globals.h"
#include "document/store_routines.h"
#include "engine/compile_entry.h"
#include "graphwindow/tool_palette.h"
#include "tests/desktop/desktop_session.h"
#include "tests/desktop/window_waits.h"
#include "tests/desktop/x_events.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>
#include <utility>

namespace {

std::string ActiveWindowTitle() {
    const QWidget* w = QApplication::activeWindow();
    return w ? w->windowTitle().toStdString() : "none";
}

using DesktopDialogFocus = Desktop;

TEST_F(DesktopDialogFocus, TheFunctionDialogAfterTheKeypadTakesEnter) {
    // The user types the formula into the keypad and closes it with Enter, all through the
    // window that has the focus.
    bool typed = false;
    QTimer::singleShot(0, [&typed] {
        QWidget* keypad = nullptr;
        for (int wait = 0; wait < 100 && !keypad; ++wait) {
            QTest::qWait(20);
            keypad = QApplication::activeModalWidget();
        }
        if (!keypad || !QTest::qWaitForWindowActive(keypad)) return;
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x^2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typed = true;
    });
    console->AddButton[1]->click();
    ASSERT_TRUE(typed) << "the keypad did not take the keys";
    QWidget* dialog = CfxProperty.data();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    Settle({dialog});
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog, 2000))
        << "the active window is " << ActiveWindowTitle();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_TRUE(CfxProperty.isNull() || !CfxProperty->isVisible());
    EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^2"));
}

// A lesson with two functions, y1 and y2. The double-click time is long enough that the
// sanitized program opens a dialog between the two clicks, as the program does for a user.
class DesktopOpenedDialogFocus : public Desktop {
protected:
    void SetUp() override {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(3000);
        Desktop::SetUp();
        for (const auto& [n, text] : {std::pair{1, "sin(x)"}, std::pair{2, "cos(x)"}}) {
            TEquationFunction f = DefaultEquation;
            f.equation.TextType = QString::fromLatin1(text);
            CompileFormulaText(f.equation, -1);
            SetYfxData(n, f);
        }
        Settle({graph, console});
    }
    void TearDown() override {
        Desktop::TearDown();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(-1);
    }
};

// The dialog has opened on the first click, or on the only one: it has the keys, also after the
// second click of a double-click in the window clicked, and Esc closes it.
TEST_F(DesktopOpenedDialogFocus, ADialogOpenedByAClickTakesTheKeys) {
    ASSERT_TRUE(CanFakeInput());
    const auto menuItem = [this](QMenu& menu, QAction& item) {
        const QMenuBar& bar = *console->MainMenu1;
        Click(bar.mapToGlobal(bar.actionGeometry(menu.menuAction()).center()));
        WaitUntil([&menu] { return menu.isVisible(); });
        Click(menu.mapToGlobal(menu.actionGeometry(&item).center()));
    };
    const struct {
        const char* how;
        const QPointer<QWidget>& dialog;
        std::function<void()> open;
        bool doubleClick;
    } openers[] = {
        {"y2's formula double-clicked", CfxProperty,
         [] {
             const QWidget& formula = *ObjectRows->YfxList[2].YImage;
             Click(formula.mapToGlobal(QPoint(40, formula.height() / 2)));
         },
         true},
        {"the palette's options button double-clicked", DetailForm,
         [this] {
             const QWidget& button = *graph->Palette().btnOption;
             Click(button.mapToGlobal(button.rect().center()));
         },
         true},
        {"the options item of the Edit menu", DetailForm,
         [&] { menuItem(*console->Option1, *console->menuoption); }, false},
    };
    for (const auto& o : openers) {
        SCOPED_TRACE(o.how);
        const bool shown = WhenShown(
            o.open, [&o] { return o.dialog.data(); },
            [&o](QWidget& opened) {
                const QPointer<QWidget> dialog = &opened;
                EXPECT_TRUE(QTest::qWaitForWindowActive(dialog))
                    << "the dialog did not take the keys";
                if (o.doubleClick) ClickHere();
                Settle({dialog.data()});
                EXPECT_TRUE(dialog->isActiveWindow())
                    << "the active window is " << ActiveWindowTitle();
                PressKey(kKeyEscape);
                EXPECT_TRUE(WaitUntil([&dialog] { return !dialog || !dialog->isVisible(); }))
                    << "Esc did not close the dialog";
                if (dialog && dialog->isVisible()) dialog->close();
            });
        EXPECT_TRUE(shown) << "no dialog opened";
        QTest::qWait(300);
    }
}

// Only the click that opened the dialog counts: the user double-clicks the graph to centre the
// view there, and the graph keeps the keys.
TEST_F(DesktopOpenedDialogFocus, ALaterDoubleClickElsewhereKeepsTheKeysThere) {
    ASSERT_TRUE(CanFakeInput());
    const QWidget& formula = *ObjectRows->YfxList[2].YImage;
    Click(formula.mapToGlobal(QPoint(40, formula.height() / 2)));
    ASSERT_TRUE(WaitUntil([] { return CfxProperty && CfxProperty->isActiveWindow(); }));
    Click(graph->mapToGlobal(graph->rect().center()), 2);
    Settle({graph, CfxProperty.data()});
    EXPECT_TRUE(graph->isActiveWindow()) << "the active window is " << ActiveWindowTitle();
    CfxProperty->close();
}

} // namespace
