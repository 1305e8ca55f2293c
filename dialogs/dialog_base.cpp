#include "dialogs/dialog_base.h"

#include "core/ui_scale.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/framed_place.h"
#include "dialogs/opening_pointer.h"
#include "dialogs/set_color_form.h"
#include "links/data_panel_link.h"
#include "links/graph_window_query.h"
#include "links/graph_window_requests.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFrame>
#include <QGroupBox>

namespace {

constexpr const char* kHintsFollowMenu = "tarvikHintsFollowMenu";

// Swallows the tooltip requests of windows whose hints follow the menu item while it is off.
class HintFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::ToolTip || DialogHintsOn) return false;
        const auto* w = qobject_cast<QWidget*>(watched);
        return w && w->window()->property(kHintsFollowMenu).toBool();
    }
};

// Watches the first mouse press in any widget after a dialog was shown. When that press is the
// second click of a double-click, the first click opened the dialog, and a window manager gives
// the focus to the window clicked twice: the dialog takes it back. Any other press is the user's
// choice of a window and ends the watch.
class SecondClickWatch final : public QObject {
public:
    explicit SecondClickWatch(QWidget& dialog) : QObject(&dialog), dialog(dialog) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type t = e->type();
        // Widgets get the double-click in place of the second press; their windows get both.
        if (!watched->isWidgetType() ||
            (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick))
            return false;
        if (t == QEvent::MouseButtonDblClick) dialog.activateWindow();
        qApp->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QWidget& dialog;
};

QWidget* DefaultAnchor(TDialogAnchor a) {
    if (a == TDialogAnchor::Screen) return nullptr;
    if (a == TDialogAnchor::GraphWindow) return GraphWindowWidget();
    const DataPanelLink* panel = graph_window::DataPanel();
    return panel ? panel->Window.data() : nullptr;
}

void DefaultPlaceBeside(QWidget* form) {
    graph_window::PlaceDialogBesideArea(form);
}

} // namespace

bool DialogHintsOn = true;

DialogPlacementServices& DialogPlacement() {
    static DialogPlacementServices services{DefaultAnchor, DefaultPlaceBeside};
    return services;
}

void HintsFollowMenu(QWidget* Window) {
    static QPointer<HintFilter> filter;
    if (!filter) {
        filter = new HintFilter(qApp);
        qApp->installEventFilter(filter);
    }
    Window->setProperty(kHintsFollowMenu, true);
}

TDialogBase::TDialogBase(QPoint& Offset, TDialogAnchor Anchor, QWidget* Parent)
    : QDialog(Parent, Qt::Tool | Qt::WindowStaysOnTopHint), offset(Offset), anchor(Anchor),
      framedPlace(new TFramedPlace(
          *this, [] { return DialogPlacement().AnchorWindow(TDialogAnchor::GraphWindow); })),
      openingPointer(new TOpeningPointer(*this)) {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(BackgroundColor));
    setPalette(p);
    setAutoFillBackground(true);
    HintsFollowMenu(this);
}

void TDialogBase::showEvent(QShowEvent* e) {
    if (!prepared) {
        prepared = true;
        ScaleFormControls(this);
        for (QWidget* w : findChildren<QWidget*>()) {
            const QMetaObject* m = w->metaObject();
            if (m == &QFrame::staticMetaObject || m == &QGroupBox::staticMetaObject ||
                m == &QWidget::staticMetaObject)
                w->installEventFilter(this);
        }
    }
    DialogPlacementServices& place = DialogPlacement();
    // The offset is kept between client areas: a window manager puts a dialog's client area at
    // the place asked for before it has framed it, so frame places would shift by the caption
    // on every showing.
    const QWidget* ref = place.AnchorWindow(anchor);
    const QPoint origin = ref ? ref->geometry().topLeft() : QPoint(0, 0);
    setGeometry(QRect(origin + offset, size()));
    place.PlaceBesideArea(this);
    framedPlace->Placed();
    openingPointer->Shown();
    QDialog::showEvent(e);
    // A shown dialog takes the keys. A window manager does not focus a window mapped just after
    // a modal one (the keypad, the scatter-plot wizard) has closed: it gives the focus back to
    // the window below and keeps it there.
    activateWindow();
    delete secondClickWatch;
    secondClickWatch = new SecondClickWatch(*this);
}

void TDialogBase::hideEvent(QHideEvent* e) {
    const QWidget* ref = DialogPlacement().AnchorWindow(anchor);
    offset = geometry().topLeft() - (ref ? ref->geometry().topLeft() : QPoint(0, 0));
    QDialog::hideEvent(e);
}

void TDialogBase::enterEvent(QEnterEvent* e) {
    TakePointerFocus();
    QDialog::enterEvent(e);
}

bool TDialogBase::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Enter) TakePointerFocus();
    return QDialog::eventFilter(watched, e);
}

void TDialogBase::TakePointerFocus() {
    if (FmSetColor && FmSetColor->isVisible()) FmSetColor->HidePicker();
    activateWindow();
}
