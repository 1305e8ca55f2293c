// The graph window's close box, clicked while the formula keypad's send computes a formula that
// would take minutes. The keypad is modal: Qt drops the window manager's close request for the
// window it blocks before the program sees it. The close still stops the send, which stores
// nothing, and the program then asks what it asks at any close.
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/project_globals.h"
#include "datapanel/param_panel.h"
#include "datapanel/prm_list.h"
#include "dialogs/calc_form.h"
#include "engine/eval_stop.h"
#include "tests/desktop/desktop_session.h"
#include "tests/desktop/hidden_windows.h"
#include "tests/desktop/x_events.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hang_guard.h"
#include "tests/support/scripted_messages.h"

#include <QElapsedTimer>
#include <QKeyEvent>

#include <chrono>

namespace {

TEST_F(Desktop, AWindowManagersCloseDuringTheKeypadsSendStopsItThenAsks) {
    ProjectModified = true;
    const Extended before = Parameters[1].value;
    ScriptedMessages messages(mrCancel);
    bool closeAsked = false;
    bool tapped = false;
    QString left;
    WhileModal([this] { QTest::mouseDClick(console->Params->PrmList[1]->Ebox, Qt::LeftButton); },
               [&](QWidget& modal) {
                   auto& keypad = static_cast<TCalcForm&>(modal);
                   keypad.Editcalc->setText(QStringLiteral("Sum(k,1,1000000000,k)"));
                   QElapsedTimer since;
                   {
                       FakeClock clock;
                       clock.AdvanceOnEachLook(1, [&](std::uint64_t) {
                           if (eval_stop::Depth == 0) return;
                           if (!closeAsked) {
                               closeAsked = true;
                               since.start();
                               AskToClose(*graph);
                               return;
                           }
                           // A close never seen leaves the send to a tap, so that the test ends.
                           if (tapped || since.elapsed() < 10000) return;
                           tapped = true;
                           for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                               QCoreApplication::postEvent(&keypad,
                                                           new QKeyEvent(t, Qt::Key_Escape, {}));
                       });
                       const HangGuard guard("the keypad's send", std::chrono::seconds(60));
                       keypad.BtnSendToClick();
                   }
                   left = keypad.Editcalc->text();
                   // The close comes again once the send is over, and asks.
                   EXPECT_TRUE(WaitUntil([&messages] { return !messages.shown.isEmpty(); }));
               });
    EXPECT_TRUE(closeAsked);
    EXPECT_FALSE(tapped) << "the close did not stop the send";
    EXPECT_EQ(left, QStringLiteral("Sum(k,1,1000000000,k)"));
    EXPECT_EQ(Parameters[1].value, before);
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("このまま終了してもよろしいですか")});
    // Cancel keeps the program.
    EXPECT_TRUE(graph->isVisible());
}

} // namespace
