// Windows the window manager minimises, in the desktop tests: a modal window met while it is
// open, the minimise itself, whether a window is shown, and a window of another program.
#pragma once

#include "tests/desktop/window_waits.h"
#include "tests/desktop/x_events.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

// Runs `steps` on the modal window that `open` shows, once it has the focus.
inline void WhileModal(const std::function<void()>& open,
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

// Whether the window left the screen, even for a moment, while this watch lives.
class LeftTheScreen final : public QObject {
public:
    explicit LeftTheScreen(const QWidget& window) : window(window.windowHandle()) {
        if (this->window) this->window->installEventFilter(this);
    }
    ~LeftTheScreen() override {
        if (window) window->removeEventFilter(this);
    }
    bool Seen() const { return seen; }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        seen |= e->type() == QEvent::Expose && window && !window->isExposed();
        return false;
    }

private:
    QPointer<QWindow> window;
    bool seen = false;
};

// Minimises the window through the window manager; true once the window manager has taken it
// off the screen (it may be back already).
inline bool Minimise(QWidget& window) {
    const LeftTheScreen hidden(window);
    AskToMinimise(window);
    const bool done = WaitUntil([&hidden] { return hidden.Seen(); });
    EXPECT_TRUE(done) << "the window manager did not minimise the window";
    return done;
}

// Whether the window is on the screen, not minimised.
inline bool Shown(const QWidget& window) {
    return window.isVisible() && !window.isMinimized() && window.windowHandle() &&
           window.windowHandle()->isExposed();
}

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

    // The X window, as the window manager stacks it among the program's.
    std::uint32_t Id() const { return window; }

    // Asks for the window's top-left corner at `to`, as the program would.
    void MoveTo(QPoint to) {
        const std::uint32_t values[] = {static_cast<std::uint32_t>(to.x()),
                                        static_cast<std::uint32_t>(to.y())};
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        xcb_flush(c);
    }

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
