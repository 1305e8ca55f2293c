#include "platform/dialogs_with_program.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

constexpr const char* kFollowerName = "tarvikDialogsWithProgram";

// A modeless tool dialog on the screen or minimised; modal ones are answered first and stay.
bool FollowsProgram(const QWidget& w) {
    return w.isWindow() && w.isVisible() && qobject_cast<const QDialog*>(&w) &&
           w.windowType() == Qt::Tool && !w.isModal();
}

class DialogsWithProgram final : public QObject {
public:
    explicit DialogsWithProgram(QObject* parent) : QObject(parent) {
        setObjectName(QString::fromLatin1(kFollowerName));
    }

    void Watch(const QList<QWidget*>& windows) {
        for (const QPointer<QWidget>& w : mains)
            if (w) w->removeEventFilter(this);
        mains.clear();
        for (QWidget* w : windows) {
            if (!w) continue;
            mains.append(w);
            w->installEventFilter(this);
        }
    }

    bool ProgramAway() const {
        for (const QPointer<QWidget>& w : mains)
            if (w && w->isMinimized()) return true;
        return false;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowActivate) RaiseAboveProgram();
        if (e->type() != QEvent::WindowStateChange) return false;
        const bool away = ProgramAway();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!FollowsProgram(*w) || w->isMinimized() == away) continue;
            w->setWindowState(away ? w->windowState() | Qt::WindowMinimized
                                   : w->windowState() & ~Qt::WindowMinimized);
        }
        return false;
    }

private:
    // A main window came to the front: the dialogs that do not stay on top of every window come
    // over it, as the window manager keeps the ones on top.
    static void RaiseAboveProgram() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (FollowsProgram(*w) && !w->isMinimized() &&
                !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                w->raise();
    }

    QList<QPointer<QWidget>> mains;
};

DialogsWithProgram* Follower() {
    return qApp ? qApp->findChild<DialogsWithProgram*>(QString::fromLatin1(kFollowerName),
                                                       Qt::FindDirectChildrenOnly)
                : nullptr;
}

} // namespace

void TakeDialogsAlong(const QList<QWidget*>& mainWindows) {
    if (!qApp) return;
    DialogsWithProgram* f = Follower();
    if (!f) f = new DialogsWithProgram(qApp);
    f->Watch(mainWindows);
}

bool AwayWithProgram(const QWidget& window) {
    const DialogsWithProgram* f = Follower();
    return f && f->ProgramAway() && FollowsProgram(window);
}
