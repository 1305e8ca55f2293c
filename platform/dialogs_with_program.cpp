#include "platform/dialogs_with_program.h"

#include "platform/window_stacking.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kFollowerName = "tarvikDialogsWithProgram";
// Time for the window manager to finish a minimise, with the windows it takes along.
constexpr int kSettleMs = 100;

// A modeless tool dialog on the screen or minimised; modal ones are answered first and stay.
bool FollowsProgram(const QWidget& w) {
    return w.isWindow() && w.isVisible() && qobject_cast<const QDialog*>(&w) &&
           w.windowType() == Qt::Tool && !w.isModal();
}

// A dialog that comes over a main window brought to the front: the window manager keeps the ones
// that stay on top of every window above it already.
bool RaisedWithProgram(const QWidget& w) {
    return FollowsProgram(w) && !w.isMinimized() &&
           !w.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

class DialogsWithProgram final : public QObject {
public:
    explicit DialogsWithProgram(QObject* parent) : QObject(parent) {
        setObjectName(QString::fromLatin1(kFollowerName));
        WatchClientStacking(*this, [this] { KeepAboveProgram(); });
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
        // A modal window waits for its answer over the program, which comes straight back once
        // the window manager has done with the minimise: a window manager leaves a modal tool
        // window (the keypad) on the screen alone and the program minimised behind it.
        if (QApplication::activeModalWidget())
            QTimer::singleShot(kSettleMs, this, [this] { BringProgramBack(); });
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!FollowsProgram(*w) || w->isMinimized() == away) continue;
            w->setWindowState(away ? w->windowState() | Qt::WindowMinimized
                                   : w->windowState() & ~Qt::WindowMinimized);
        }
        return false;
    }

private:
    void BringProgramBack() {
        for (const QPointer<QWidget>& w : mains)
            if (w && w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    }

    // A main window came to the front: the dialogs come over it.
    static void RaiseAboveProgram() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (RaisedWithProgram(*w)) w->raise();
    }

    // The window manager raised a main window without a word to the program (a click on the
    // window active already): the dialogs it put below that window come over it again. A modal
    // window's own place is left alone.
    void KeepAboveProgram() const {
        if (QApplication::activeModalWidget()) return;
        const std::vector<WId> order = ClientStacking();
        const auto at = [&order](const QWidget& w) {
            return std::find(order.begin(), order.end(), w.internalWinId()) - order.begin();
        };
        std::ptrdiff_t topMain = -1;
        for (const QPointer<QWidget>& w : mains)
            if (w && w->internalWinId() && at(*w) < std::ssize(order))
                topMain = std::max(topMain, at(*w));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (RaisedWithProgram(*w) && w->internalWinId() && at(*w) < topMain) w->raise();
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
