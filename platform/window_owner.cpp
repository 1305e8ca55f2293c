#include "platform/window_owner.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

void KeepAboveOwner(QWidget& window, QWidget& owner) {
    // Qt names the owner to the window manager each time the window is shown from now on.
    window.winId();
    window.windowHandle()->setTransientParent(owner.windowHandle());
    if (!window.isVisible()) return;
    // A window shown already is named its owner now. Without an X server (offscreen, Wayland)
    // there is nothing to tell.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    const xcb_window_t ownerId = static_cast<xcb_window_t>(owner.winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(connection);
}
