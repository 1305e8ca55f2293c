// The attribute picker under a window manager opens above the dialog that opened it, and stays
// above it when the dialog is raised and activated afterwards, as the window manager does when
// it gives the dialog the focus the pointer asked for a moment before. Without a window manager
// (CTest runs that test on a bare screen too), a panel opened again after the dialog was raised
// comes above it.
#include "dialogs/dialog_globals.h"
#include "dialogs/segment_dialog.h"
#include "dialogs/set_color_form.h"
#include "graphwindow/tool_palette.h"
#include "tests/desktop/desktop_session.h"
#include "tests/desktop/x_events.h"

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

// The pointer comes onto an attribute button of the dialog, which opens its panel.
void Hover(QToolButton& button, const QWidget& dialog) {
    button.setEnabled(true);
    const QPoint at(button.width() / 2, button.height() / 2);
    QEnterEvent enter(at, button.mapTo(&dialog, at), button.mapToGlobal(at));
    QApplication::sendEvent(&button, &enter);
}

class DesktopPicker : public Desktop {
protected:
    // A new connected figure's dialog, with the pointer on its fill-colour button and the
    // picker's panel shown.
    void OpenFillPanel() {
        graph->Palette().tbconnect->click();
        dialog = OpenSegmentDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        Settle({dialog});
        Hover(*dialog->SBDcolor, *dialog);
        ASSERT_TRUE(FmSetColor && FmSetColor->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FmSetColor.data()));
        Settle({FmSetColor.data()});
    }

    TSegProperty* dialog = nullptr;
};

TEST_F(DesktopPicker, TheFillColourPanelStaysAboveTheFigureDialog) {
    ASSERT_NO_FATAL_FAILURE(OpenFillPanel());
    // The dialog is raised and activated after the panel has opened.
    dialog->raise();
    dialog->activateWindow();
    QTest::qWait(500);
    SaveScreenshot(QStringLiteral("picker_over_figure_dialog"));
    ASSERT_TRUE(FmSetColor->isVisible());
    EXPECT_TRUE(Above(*FmSetColor, *dialog)) << "the panel lies behind the dialog that opened it";
    FmSetColor->HidePicker();
    dialog->close();
}

// The pointer rests on the fill-colour button, goes down into the panel below it, and comes
// back onto the button after the dialog was raised: the panel, opened again over the shown
// picker, is above the dialog.
TEST_F(DesktopPicker, ThePanelOpenedAgainComesAboveTheRaisedFigureDialog) {
    ASSERT_NO_FATAL_FAILURE(OpenFillPanel());
    dialog->raise();
    QTest::qWait(200);
    // A window manager keeps the picker above the dialog it belongs to; the X server alone puts
    // the dialog on top.
    if (!WindowManagerRuns()) {
        ASSERT_TRUE(StackedAbove(*dialog, *FmSetColor));
    }
    Hover(*dialog->SBDcolor, *dialog);
    QTest::qWait(200);
    ASSERT_TRUE(FmSetColor->isVisible());
    EXPECT_TRUE(StackedAbove(*FmSetColor, *dialog)) << "the panel lies behind the dialog";
    FmSetColor->HidePicker();
    dialog->close();
}

} // namespace
