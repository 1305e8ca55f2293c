/*
 * Reads the window manager's stacking list from the root window and reports when it changes.
 * ClientStacking fetches the list's current value on demand. WatchClientStacking installs a
 * StackingFilter, a native event filter parented to the owner, which notices property-change
 * events for that atom and queues one call of the callback. Both rely on the shared X connection
 * and atom helpers, and both give nothing when either of them is unavailable.
 */
#include "platform/window_stacking.h"

#include "platform/x_server.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QObject>

#include <cstdlib>
#include <utility>

namespace {

xcb_atom_t StackingAtom(xcb_connection_t* c) {
    return XcbAtom(c, "_NET_CLIENT_LIST_STACKING");
}

// Qt asks for the root window's property changes; the order's come through here too.
class StackingFilter final : public QObject, public QAbstractNativeEventFilter {
public:
    // Installing here and removing in the destructor ties the filter's life to owner through
    // QObject parenting.
    StackingFilter(QObject& owner, xcb_atom_t atom, std::function<void()> changed)
        : QObject(&owner), atom(atom), changed(std::move(changed)) {
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
    }
    ~StackingFilter() override {
        if (auto* d = QAbstractEventDispatcher::instance()) d->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        // Masking off the high bit of response_type lets events sent by other clients count as
        // well.
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY ||
            reinterpret_cast<const xcb_property_notify_event_t*>(e)->atom != atom || pending)
            return false;
        // Once for a burst of changes, and not from inside the event's delivery.
        pending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending = false;
                changed();
            },
            Qt::QueuedConnection);
        // Returns false so that Qt still handles the event itself.
        return false;
    }

private:
    xcb_atom_t atom;
    std::function<void()> changed;
    bool pending = false;
};

} // namespace

std::vector<WId> ClientStacking() {
    xcb_connection_t* c = XcbConnection();
    if (!c) return {};
    const xcb_atom_t atom = StackingAtom(c);
    if (atom == XCB_ATOM_NONE) return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* p = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    std::vector<WId> order;
    if (p && p->format == 32) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(p));
        const int n = xcb_get_property_value_length(p) / 4;
        order.assign(ids, ids + n);
    }
    // The xcb reply is freed here whether or not it held a usable list; freeing null does nothing.
    std::free(p);
    return order;
}

void WatchClientStacking(QObject& owner, std::function<void()> changed) {
    xcb_connection_t* c = XcbConnection();
    if (!c || !QAbstractEventDispatcher::instance()) return;
    const xcb_atom_t atom = StackingAtom(c);
    // Owner deletes the filter; each call installs a further filter with its own callback.
    if (atom != XCB_ATOM_NONE) new StackingFilter(owner, atom, std::move(changed));
}
