/*
 * Fakes pointer and key input by sending XTEST FakeInput requests straight on the program's own X
 * connection, and asks the window manager, by client messages to the root window, to minimise,
 * activate or close a window. Stacking order and frame place are read from the root window's
 * children, each window traced up to its top ancestor, so the same answers come with or without a
 * window manager. Without an X connection every function does nothing or answers false or an empty
 * rect.
 */
#include "tests/desktop/x_events.h"

#include "platform/x_server.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

xcb_window_t Root(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// XTEST's FakeInput request (the extension's minor opcode 2), laid out as the protocol gives it;
// libxcb fills in the extension's major opcode and the length.
xcb_extension_t xtest = {"XTEST", 0};

struct FakeInputRequest {
    std::uint8_t major = 0, minor = 0;
    std::uint16_t length = 0;
    std::uint8_t type = 0, detail = 0;
    std::uint8_t pad0[2] = {};
    std::uint32_t time = 0; // now
    std::uint32_t root = 0;
    std::uint8_t pad1[8] = {};
    std::int16_t rootX = 0, rootY = 0;
    std::uint8_t pad2[7] = {};
    std::uint8_t deviceid = 0;
};
// The struct goes to the server byte for byte, so its layout must match the request's 36 bytes
// exactly.
static_assert(sizeof(FakeInputRequest) == 36);

// `time` stays 0, the protocol's current time; coordinates are cut to 16 bits and matter only for
// motion.
void FakeInput(std::uint8_t type, std::uint8_t detail, QPoint at = {}) {
    xcb_connection_t* c = XcbConnection();
    if (!c) return;
    FakeInputRequest r;
    r.type = type;
    r.detail = detail;
    r.root = Root(c);
    r.rootX = static_cast<std::int16_t>(at.x());
    r.rootY = static_cast<std::int16_t>(at.y());
    // libxcb needs two free iovecs in front of the request's data for its own header, so the data
    // goes in parts[2].
    iovec parts[4] = {};
    parts[2].iov_base = &r;
    parts[2].iov_len = sizeof r;
    // One iovec, opcode 2, no reply; errors arrive as events, not here.
    const xcb_protocol_request_t request = {1, &xtest, 2, 1};
    xcb_send_request(c, 0, parts + 2, &request);
    xcb_flush(c);
}

// Looks only at the first keysym of each keycode and returns the lowest match; with min_keycode 8,
// a match at k = 30 gives keycode 38. 0 means none, which PressKey takes as no key to press.
xcb_keycode_t Keycode(std::uint32_t keysym) {
    xcb_connection_t* c = XcbConnection();
    if (!c) return 0;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr);
    if (!map) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int per = map->keysyms_per_keycode;
    xcb_keycode_t found = 0;
    for (int k = 0; k < count && !found; ++k)
        if (syms[k * per] == keysym) found = static_cast<xcb_keycode_t>(setup->min_keycode + k);
    std::free(map);
    return found;
}

// The window's ancestor that is a child of the root window: itself without a window manager,
// its frame with one.
xcb_window_t TopAncestor(xcb_connection_t* c, xcb_window_t w) {
    // One round trip per level; a failed query gives XCB_WINDOW_NONE, which no stack lookup finds.
    for (;;) {
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!t) return XCB_WINDOW_NONE;
        const xcb_window_t parent = t->parent, root = t->root;
        std::free(t);
        if (parent == root || parent == XCB_WINDOW_NONE) return w;
        w = parent;
    }
}

// A client message about the window to the window manager, as a root window's listener takes it.
void AskWindowManager(const QWidget& window, const char* message, std::uint32_t data0) {
    // Sent to the root with the substructure masks, where the window manager listens; the
    // remaining data words stay 0.
    xcb_connection_t* c = XcbConnection();
    if (!c) return;
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = static_cast<xcb_window_t>(window.winId());
    e.type = XcbAtom(c, message);
    e.data.data32[0] = data0;
    xcb_send_event(c, 0, Root(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

} // namespace

bool CanFakeInput() {
    xcb_connection_t* c = XcbConnection();
    if (!c) return false;
    const xcb_query_extension_reply_t* e = xcb_get_extension_data(c, &xtest);
    return e && e->present;
}

// The pointer is moved and given time to arrive before the presses; `count` of 2 makes a double
// click at the same spot.
void Click(QPoint global, int count) {
    FakeInput(XCB_MOTION_NOTIFY, 0, global);
    QTest::qWait(30);
    for (int i = 0; i < count; ++i) ClickHere();
}

// Button 1 at wherever the pointer is now.
void ClickHere() {
    FakeInput(XCB_BUTTON_PRESS, 1);
    QTest::qWait(30);
    FakeInput(XCB_BUTTON_RELEASE, 1);
    QTest::qWait(60);
}

void PressKey(std::uint32_t keysym) {
    const xcb_keycode_t key = Keycode(keysym);
    if (!key) return;
    FakeInput(XCB_KEY_PRESS, key);
    QTest::qWait(20);
    FakeInput(XCB_KEY_RELEASE, key);
    QTest::qWait(20);
}

void AskToMinimise(const QWidget& window) {
    // ICCCM's WM_CHANGE_STATE with IconicState.
    AskWindowManager(window, "WM_CHANGE_STATE", 3);
}

void AskToActivate(const QWidget& window) {
    // EWMH's _NET_ACTIVE_WINDOW from a pager (source 2), at the current time.
    AskWindowManager(window, "_NET_ACTIVE_WINDOW", 2);
}

void AskToClose(const QWidget& window) {
    // EWMH's _NET_CLOSE_WINDOW, at the current time.
    AskWindowManager(window, "_NET_CLOSE_WINDOW", 0);
}

// An EWMH window manager sets this root property to one window id, 4 bytes; a manager without it
// counts as none.
bool WindowManagerRuns() {
    xcb_connection_t* c = XcbConnection();
    if (!c) return false;
    xcb_get_property_reply_t* p = xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, Root(c), XcbAtom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0,
                         1),
        nullptr);
    const bool runs = p && xcb_get_property_value_length(p) == 4;
    std::free(p);
    return runs;
}

bool StackedAbove(const QWidget& upper, const QWidget& lower) {
    return StackedAbove(static_cast<std::uint32_t>(upper.winId()), lower);
}

// The root's children come bottom to top. With stack {A, B, C}, upper framed by C (index 2) and
// lower by A (index 0) gives true; a window not found gets index stack.size() and makes the answer
// false.
bool StackedAbove(std::uint32_t upper, const QWidget& lower) {
    xcb_connection_t* c = XcbConnection();
    if (!c) return false;
    xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, Root(c)), nullptr);
    if (!t) return false;
    const xcb_window_t* children = xcb_query_tree_children(t);
    const std::vector<xcb_window_t> stack(children, children + xcb_query_tree_children_length(t));
    std::free(t);
    const auto at = [&](xcb_window_t w) {
        return std::find(stack.begin(), stack.end(), TopAncestor(c, w)) - stack.begin();
    };
    const auto u = at(upper), l = at(static_cast<xcb_window_t>(lower.winId()));
    return u < std::ssize(stack) && l < std::ssize(stack) && u > l;
}

// The top ancestor's parent is the root, so its x and y are screen coordinates; its border is
// added on both sides, so width 400 with border 1 gives 402.
QRect FrameOnScreen(const QWidget& window) {
    xcb_connection_t* c = XcbConnection();
    if (!c) return {};
    const xcb_window_t top = TopAncestor(c, static_cast<xcb_window_t>(window.winId()));
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr);
    if (!g) return {};
    const QRect frame(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    std::free(g);
    return frame;
}
