// Dialogs under a window manager take the keys when they open, also when a modal window closed
// just before: the function dialog that follows the keypad answers Enter at once.
#include "core/document_tables.h"
#include "dialogs/dialog_globals.h"
#include "tests/desktop/desktop_session.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>

namespace {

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
        << "the active window is "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle()
                                         : QStringLiteral("none"))
               .toStdString();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_TRUE(CfxProperty.isNull() || !CfxProperty->isVisible());
    EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^2"));
}

} // namespace
