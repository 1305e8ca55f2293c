// The graph window's close box, clicked while the formula keypad's send computes a formula that
// would take minutes. The keypad is modal: Qt drops the window manager's close request for the
// window it blocks before the program sees it. The close still stops the send, which stores
// nothing, and the program then asks what it asks at any close. Under a modal dialog with no work
// under way the close box does nothing.
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/project_globals.h"
#include "datapanel/param_panel.h"
#include "datapanel/prm_list.h"
#include "dialogs/calc_form.h"
#include "dialogs/options_dialog.h"
#include "engine/eval_stop.h"
#include "platform/x_server.h"
#include "tests/desktop/desktop_session.h"
#include "tests/desktop/hidden_windows.h"
#include "tests/desktop/x_events.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hang_guard.h"
#include "tests/support/scripted_messages.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QToolButton>

#include <chrono>
#include <functional>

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
                       const HangGuard guard("the keypad's send");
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

// Counts the close requests (WM_DELETE_WINDOW) the window manager sends to a window.
class CloseRequests final : public QAbstractNativeEventFilter {
public:
    explicit CloseRequests(const QWidget& window)
        : window(static_cast<xcb_window_t>(window.winId())),
          protocols(XcbAtom(XcbConnection(), "WM_PROTOCOLS")),
          deleteWindow(XcbAtom(XcbConnection(), "WM_DELETE_WINDOW")) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~CloseRequests() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    CloseRequests(const CloseRequests&) = delete;
    CloseRequests& operator=(const CloseRequests&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (m->window == window && m->format == 32 && m->type == protocols &&
            m->data.data32[0] == deleteWindow)
            ++count;
        return false;
    }
    int count = 0;

private:
    xcb_window_t window;
    xcb_atom_t protocols;
    xcb_atom_t deleteWindow;
};

// With a modal dialog open and no work under way (the options dialog, the keypad idle), the window
// manager's close of the graph window, which the dialog blocks, does nothing: no question, and
// both main windows and the dialog stay.
TEST_F(Desktop, AWindowManagersCloseUnderAnIdleModalDialogDoesNothing) {
    ASSERT_TRUE(WindowManagerRuns());
    ProjectModified = true;
    const struct {
        const char* name;
        std::function<void()> open;
    } modals[] = {{"options dialog", [] { OpenOptionsDialog(opRegular); }},
                  {"keypad", [this] { console->AddButton[1]->click(); }}};
    for (const auto& m : modals) {
        SCOPED_TRACE(m.name);
        ScriptedMessages messages(mrCancel);
        WhileModal(m.open, [&](QWidget& modal) {
            const CloseRequests requests(*graph);
            AskToClose(*graph);
            ASSERT_TRUE(WaitUntil([&requests] { return requests.count > 0; }))
                << "the window manager sent no close request";
            // A close handed on to the window would come from the event loop's next turns.
            QTest::qWait(300);
            EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
            EXPECT_TRUE(graph->isVisible());
            EXPECT_TRUE(console->isVisible());
            EXPECT_TRUE(modal.isVisible());
        });
        EXPECT_TRUE(graph->isVisible());
    }
}

} // namespace
