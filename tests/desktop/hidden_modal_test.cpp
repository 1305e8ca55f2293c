// A modal window that the window manager minimises blocks every other window of the program:
// it comes back by itself, so that the program never sits frozen behind a window nobody can see.
#include "core/message_dialog.h"
#include "dialogs/calc_form.h"
#include "tests/desktop/desktop_session.h"
#include "tests/desktop/hidden_windows.h"
#include "tests/desktop/window_waits.h"
#include "tests/desktop/x_events.h"

#include <QAbstractButton>
#include <QApplication>
#include <QToolButton>
#include <QWindow>

namespace {

bool Back(const QWidget& modal) {
    return WaitUntil([&modal] {
        return !modal.isMinimized() && modal.windowHandle()->isExposed() && modal.isActiveWindow();
    });
}

using DesktopHiddenModal = Desktop;

// The formula keypad shows a message over itself for a formula it cannot read, and the message
// is minimised: the message comes back and takes the keys.
TEST_F(DesktopHiddenModal, AMinimisedMessageOverTheKeypadComesBack) {
    ASSERT_TRUE(CanFakeInput());
    WhileModal([this] { console->AddButton[1]->click(); },
               [](QWidget& keypad) {
                   QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2**x"));
                   QAbstractButton* done = nullptr;
                   for (QAbstractButton* b : keypad.findChildren<QAbstractButton*>())
                       if (b->text() == QStringLiteral("定義終了")) done = b;
                   ASSERT_NE(done, nullptr);
                   bool error = false;
                   WhileModal([done] { Click(done->mapToGlobal(done->rect().center())); },
                              [&error](QWidget& box) {
                                  error = box.windowTitle() == QStringLiteral("エラー");
                                  if (!Minimise(box)) return;
                                  EXPECT_TRUE(Back(box)) << "the message stayed hidden";
                                  SaveScreenshot(QStringLiteral("message_back"));
                                  PressKey(kKeyReturn);
                                  EXPECT_TRUE(WaitUntil([&box] { return !box.isVisible(); }))
                                      << "Enter did not answer the message";
                              });
                   EXPECT_TRUE(error) << "no error message";
               });
}

// Another program has the focus when the keypad is minimised: the keypad comes back by itself,
// with the program's windows the window manager took along, and takes the keys.
TEST_F(DesktopHiddenModal, AMinimisedKeypadComesBackWhileAnotherProgramHasTheFocus) {
    ASSERT_TRUE(CanFakeInput());
    WhileModal([this] { console->AddButton[1]->click(); },
               [this](QWidget& keypad) {
                   OtherProgram other(QSize(150, 100));
                   QTest::qWait(300);
                   Click(other.Middle());
                   ASSERT_TRUE(WaitUntil([&other] { return other.Focused(); }));
                   if (!Minimise(keypad)) return;
                   EXPECT_TRUE(Back(keypad)) << "the keypad stayed hidden";
                   EXPECT_TRUE(Shown(*graph) && Shown(*console));
                   PressKey('x');
                   EXPECT_EQ(static_cast<TCalcForm&>(keypad).Editcalc->text(),
                             QStringLiteral("x"));
               });
}

} // namespace
