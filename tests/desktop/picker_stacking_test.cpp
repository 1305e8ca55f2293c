// The attribute picker under a window manager opens above the dialog that opened it, and stays
// above it when the dialog is raised and activated afterwards, as the window manager does when
// it gives the dialog the focus the pointer asked for a moment before.
#include "dialogs/dialog_globals.h"
#include "dialogs/segment_dialog.h"
#include "dialogs/set_color_form.h"
#include "graphwindow/tool_palette.h"
#include "tests/desktop/desktop_session.h"

#include <QApplication>
#include <QEnterEvent>
#include <QToolButton>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The managed windows from the bottom of the stack to its top, as the window manager keeps them.
std::vector<std::uint32_t> Stacking() {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return {};
    xcb_connection_t* c = x11->connection();
    static const QByteArray name("_NET_CLIENT_LIST_STACKING");
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.constData()),
        nullptr);
    if (!atom) return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_get_property_reply_t* list = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, atom->atom, XCB_ATOM_WINDOW, 0, 1024), nullptr);
    free(atom);
    if (!list) return {};
    const auto* ids = static_cast<const std::uint32_t*>(xcb_get_property_value(list));
    std::vector<std::uint32_t> out(ids, ids + xcb_get_property_value_length(list) / 4);
    free(list);
    return out;
}

// Whether `upper` lies above `lower` in the window manager's stacking order.
bool Above(const QWidget& upper, const QWidget& lower) {
    const std::vector<std::uint32_t> s = Stacking();
    const auto at = [&s](const QWidget& w) {
        return std::find(s.begin(), s.end(), static_cast<std::uint32_t>(w.winId())) - s.begin();
    };
    const auto u = at(upper), l = at(lower);
    return u < std::ssize(s) && l < std::ssize(s) && u > l;
}

using DesktopPicker = Desktop;

TEST_F(DesktopPicker, TheFillColourPanelStaysAboveTheFigureDialog) {
    graph->Palette().tbconnect->click();
    TSegProperty* dialog = OpenSegmentDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    Settle({dialog});
    // The pointer comes onto the fill-colour button.
    QToolButton& fill = *dialog->SBDcolor;
    fill.setEnabled(true);
    const QPoint at(fill.width() / 2, fill.height() / 2);
    QEnterEvent enter(at, fill.mapTo(dialog, at), fill.mapToGlobal(at));
    QApplication::sendEvent(&fill, &enter);
    ASSERT_TRUE(FmSetColor && FmSetColor->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FmSetColor.data()));
    Settle({FmSetColor.data()});
    // The dialog is raised and activated after the panel has opened.
    dialog->raise();
    dialog->activateWindow();
    QTest::qWait(500);
    SaveScreenshot(QStringLiteral("picker_over_figure_dialog"));
    ASSERT_TRUE(FmSetColor->isVisible());
    EXPECT_TRUE(Above(*FmSetColor, *dialog))
        << "the panel lies behind the dialog that opened it";
    FmSetColor->HidePicker();
    dialog->close();
}

} // namespace
