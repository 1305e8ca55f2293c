#include "platform/hidden_modal.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

constexpr const char* kWatchName = "tarvikHiddenModalWatch";

// Shown again, the window takes the focus that Qt kept asking the window manager for.
void ShowHiddenModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isMinimized())
        modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
}

// Watches the keyboard focus as it comes from the X server: while a modal window cannot be
// shown, Qt keeps the program's focus with it and tells no widget that another window took it.
// The window manager gives the focus to one of the program's windows when the program is
// activated or clicked, and when it hides the modal window that had the focus. Lives as long as
// the application.
class HiddenModalWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit HiddenModalWatch(QObject* parent) : QObject(parent) {
        setObjectName(QString::fromLatin1(kWatchName));
        qApp->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !QGuiApplication::modalWindow()) return false;
        if ((static_cast<const xcb_generic_event_t*>(message)->response_type & ~0x80) ==
            XCB_FOCUS_IN)
            QTimer::singleShot(0, this, ShowHiddenModal);
        return false;
    }
};

} // namespace

void BringBackHiddenModalWindows() {
    if (!qApp ||
        qApp->findChild<QObject*>(QString::fromLatin1(kWatchName), Qt::FindDirectChildrenOnly))
        return;
    new HiddenModalWatch(qApp);
}
