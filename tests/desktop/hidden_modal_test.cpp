// A modal window that the window manager minimises blocks every other window of the program:
// it comes back when the program is activated or clicked, so that the program never sits frozen
// behind a window nobody can see.
#include "core/message_dialog.h"
#include "dialogs/calc_form.h"
#include "tests/desktop/desktop_session.h"
#include "tests/desktop/window_waits.h"
#include "tests/desktop/x_events.h"

#include <QAbstractButton>
#include <QApplication>
#include <QToolButton>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>

namespace {

// A window of another program, which takes the focus when clicked.
class OtherProgram {
public:
    explicit OtherProgram(QSize size) : size(size), c(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(c)) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window = xcb_generate_id(c);
        const std::uint32_t white = screen->white_pixel;
        xcb_create_window(
            c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
            static_cast<std::uint16_t>(size.width()), static_cast<std::uint16_t>(size.height()), 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, &white);
        xcb_map_window(c, window);
        xcb_flush(c);
    }
    ~OtherProgram() { xcb_disconnect(c); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // The middle of the window where the window manager put it.
    QPoint Middle() const {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, window, screen->root, 0, 0), nullptr);
        const QPoint at =
            t ? QPoint(t->dst_x + size.width() / 2, t->dst_y + size.height() / 2) : QPoint();
        std::free(t);
        return at;
    }

    // Whether the X server's focus is in this window.
    bool Focused() const {
        xcb_get_input_focus_reply_t* f =
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        const bool here = f && f->focus == window;
        std::free(f);
        return here;
    }

private:
    QSize size;
    xcb_connection_t* c;
    xcb_window_t window = 0;
};

// Runs `steps` on the modal window that `open` shows, once it has the focus.
void WhileModal(const std::function<void()>& open,
                const std::function<void(QWidget& modal)>& steps) {
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    const bool came = WhenShown(
        open,
        [before] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal != before ? modal : nullptr;
        },
        [&steps](QWidget& modal) {
            const bool active = QTest::qWaitForWindowActive(&modal);
            EXPECT_TRUE(active) << "the modal window did not take the focus";
            if (active) steps(modal);
        });
    EXPECT_TRUE(came) << "no modal window came";
}

// Minimises the modal window through the window manager; true once the window manager has
// taken it off the screen (it may be back already).
bool Minimise(QWidget& modal) {
    struct Unexposed final : QObject {
        bool seen = false;
        bool eventFilter(QObject* w, QEvent* e) override {
            seen |= e->type() == QEvent::Expose && !static_cast<QWindow*>(w)->isExposed();
            return false;
        }
    } hidden;
    modal.windowHandle()->installEventFilter(&hidden);
    AskToMinimise(modal);
    const bool done = WaitUntil([&hidden] { return hidden.seen; });
    modal.windowHandle()->removeEventFilter(&hidden);
    EXPECT_TRUE(done) << "the window manager did not minimise the window";
    return done;
}

bool Back(const QWidget& modal) {
    return WaitUntil([&modal] {
        return !modal.isMinimized() && modal.windowHandle()->isExposed() && modal.isActiveWindow();
    });
}

using DesktopHiddenModal = Desktop;

// The formula keypad shows a message over itself for a formula it cannot read, and the message
// is minimised: the window manager gives the focus to the keypad, and the message comes back.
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

// Another program has the focus when the keypad is minimised. The user clicks the graph, or
// the window manager activates it: the keypad comes back and takes the keys.
TEST_F(DesktopHiddenModal, AMinimisedKeypadComesBackWhenTheProgramIsClickedOrActivated) {
    ASSERT_TRUE(CanFakeInput());
    const struct {
        const char* how;
        std::function<void(const QWidget& graph)> use;
    } uses[] = {
        {"clicked", [](const QWidget& g) { Click(g.mapToGlobal(g.rect().center())); }},
        {"activated", [](const QWidget& g) { GiveFocus(g); }},
    };
    for (const auto& u : uses) {
        SCOPED_TRACE(u.how);
        WhileModal([this] { console->AddButton[1]->click(); },
                   [this, &u](QWidget& keypad) {
                       OtherProgram other(QSize(150, 100));
                       QTest::qWait(300);
                       Click(other.Middle());
                       ASSERT_TRUE(WaitUntil([&other] { return other.Focused(); }));
                       if (!Minimise(keypad)) return;
                       QTest::qWait(300);
                       ASSERT_TRUE(keypad.isMinimized());
                       u.use(*graph);
                       EXPECT_TRUE(Back(keypad)) << "the keypad stayed hidden";
                       PressKey('x');
                       EXPECT_EQ(static_cast<TCalcForm&>(keypad).Editcalc->text(),
                                 QStringLiteral("x"));
                   });
    }
}

} // namespace
