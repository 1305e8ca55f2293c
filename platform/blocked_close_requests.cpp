#include "platform/blocked_close_requests.h"

#include "platform/input_state.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (r) atom = r->atom;
    std::free(r);
    return atom;
}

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
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (m->format != 32 || m->type != protocols || m->data.data32[0] != deleteWindow ||
            !WatchedWorkAskedByModal())
            return false;
        QWindow* window = TopLevelWindowOf(m->window);
        if (!window || window == QGuiApplication::modalWindow()) return false;
        // Closed from the event loop's next turn, not from inside the event's delivery; a close
        // the program asks for itself passes the modal dialog.
        QMetaObject::invokeMethod(
            window,
            [window = QPointer<QWindow>(window)] {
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
    static QPointer<BlockedCloseFilter> filter;
    if (filter || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!dispatcher || !c) return;
    filter = new BlockedCloseFilter(*qApp, InternAtom(c, "WM_PROTOCOLS"),
                                    InternAtom(c, "WM_DELETE_WINDOW"));
    dispatcher->installNativeEventFilter(filter);
}
