#include "platform/hidden_dialogs.h"

#include "platform/dialogs_with_program.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

constexpr const char* kWatchName = "tarvikHiddenDialogWatch";
// Time for the window manager to finish the minimise, with the windows it takes along.
constexpr int kSettleMs = 100;

void ShowUnminimised(QWidget& window) {
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
}

bool IsDialog(const QWidget& window) {
    return qobject_cast<const QDialog*>(&window) || window.isModal();
}

// Watches the dialogs' states: a minimised dialog is shown again once the window manager has
// done with the minimise, which it may have carried on to the data panel and the graph window;
// shown again, the dialog brings them back and takes the focus. A modeless dialog that went with
// the minimised program stays until the program is restored. Lives as long as the application.
class HiddenDialogWatch final : public QObject {
public:
    explicit HiddenDialogWatch(QObject* parent) : QObject(parent) {
        setObjectName(QString::fromLatin1(kWatchName));
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::WindowStateChange || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && window->isMinimized() && IsDialog(*window)) {
            const QPointer<QWidget> hidden = window;
            QTimer::singleShot(kSettleMs, this, [hidden] {
                if (hidden && hidden->isVisible() && !AwayWithProgram(*hidden))
                    ShowUnminimised(*hidden);
            });
        }
        return false;
    }
};

} // namespace

void BringBackHiddenDialogs() {
    if (!qApp ||
        qApp->findChild<QObject*>(QString::fromLatin1(kWatchName), Qt::FindDirectChildrenOnly))
        return;
    new HiddenDialogWatch(qApp);
}

void BringToFront(QWidget& window) {
    ShowUnminimised(window);
    window.show();
    window.raise();
    window.activateWindow();
}
