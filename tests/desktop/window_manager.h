// What the desktop tests ask of the window manager, as a user or the program itself would: moves
// and sizes of windows.
#pragma once

#include "tests/desktop/desktop_session.h"

#include <QApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

inline xcb_connection_t* XConnection() {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Asks the window manager, as a user's drag of a window's border does, to give the window the
// client area `to`.
inline void AskWindowManager(const QWidget& window, const QRect& to) {
    xcb_connection_t* c = XConnection();
    ASSERT_NE(c, nullptr);
    static const QByteArray name("_NET_MOVERESIZE_WINDOW");
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.constData());
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, cookie, nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = static_cast<xcb_window_t>(window.winId());
    e.type = atom->atom;
    free(atom);
    // Static gravity (the client area's place), x, y, width and height given, asked by a pager.
    e.data.data32[0] = 10 | (1 << 8) | (1 << 9) | (1 << 10) | (1 << 11) | (2 << 12);
    e.data.data32[1] = static_cast<std::uint32_t>(to.x());
    e.data.data32[2] = static_cast<std::uint32_t>(to.y());
    e.data.data32[3] = static_cast<std::uint32_t>(to.width());
    e.data.data32[4] = static_cast<std::uint32_t>(to.height());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

// Asks for the window's client area at `to` on the program's own connection, behind Qt's back:
// the window manager takes it as any request of the program's.
inline void RequestPlaceBehindQt(const QWidget& window, QPoint to) {
    xcb_connection_t* c = XConnection();
    ASSERT_NE(c, nullptr);
    const std::uint32_t values[] = {static_cast<std::uint32_t>(to.x()),
                                    static_cast<std::uint32_t>(to.y())};
    xcb_configure_window(c, static_cast<xcb_window_t>(window.winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c);
}

// Waits until `done` holds, at most 5 s, then until the windows have settled.
template <typename F> bool WaitFor(F done, const std::vector<const QWidget*>& windows) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) QTest::qWait(20);
    // The program watches the frames for two seconds after a change of state.
    QTest::qWait(300);
    Settle(windows);
    return done();
}
