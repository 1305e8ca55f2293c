/*
 * Watches X11 client messages for window-manager close requests, which are WM_PROTOCOLS messages
 * naming WM_DELETE_WINDOW. While WatchedWorkAskedByModal holds, the filter closes the addressed
 * top-level window itself on the next turn of the event loop, unless that window is the modal one.
 * The filter never consumes an event, so Qt still handles each request as well.
 * WatchBlockedCloseRequests installs the filter at most once while it lives, and only when an
 * event dispatcher and an XCB connection exist.
 */
#include "platform/blocked_close_requests.h"

#include "platform/input_state.h"
#include "platform/x_server.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace {

QWindow* TopLevelWindowOf(xcb_window_t id) {
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->handle() && static_cast<xcb_window_t>(w->winId()) == id) return w;
    return nullptr;
}

class BlockedCloseFilter final : public QObject, public QAbstractNativeEventFilter {
public:
    BlockedCloseFilter(QObject& owner, xcb_atom_t protocols, xcb_atom_t deleteWindow)
        : QObject(&owner), protocols(protocols), deleteWindow(deleteWindow) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events sent by another client and is masked off.
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        // Format 32 is the layout of a WM_PROTOCOLS message, whose first word names the protocol.
        if (m->format != 32 || m->type != protocols || m->data.data32[0] != deleteWindow ||
            !WatchedWorkAskedByModal())
            return false;
        QWindow* window = TopLevelWindowOf(m->window);
        // An unknown window or the modal window itself is left to the usual handling.
        if (!window || window == QGuiApplication::modalWindow()) return false;
        // Closed from the event loop's next turn, not from inside the event's delivery; a close
        // the program asks for itself passes the modal dialog.
        QMetaObject::invokeMethod(
            window,
            [window = QPointer<QWindow>(window)] {
                // The guarded pointer skips a window deleted before the queued call runs.
                if (window) window->close();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    xcb_atom_t protocols;
    xcb_atom_t deleteWindow;
};

} // namespace

void WatchBlockedCloseRequests() {
    // The filter is parented to the application; if it is deleted, the guarded pointer becomes
    // null and a later call installs a new filter.
    static QPointer<BlockedCloseFilter> filter;
    if (filter) return;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    xcb_connection_t* c = XcbConnection();
    // Without a dispatcher or an X connection nothing is installed.
    if (!dispatcher || !c) return;
    filter =
        new BlockedCloseFilter(*qApp, XcbAtom(c, "WM_PROTOCOLS"), XcbAtom(c, "WM_DELETE_WINDOW"));
    dispatcher->installNativeEventFilter(filter);
}
