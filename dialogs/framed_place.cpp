#include "dialogs/framed_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int TickMs = 50;
constexpr int Ticks = 40; // two seconds

// The margins of the frame `window` has; none before the window manager has framed it.
QMargins FrameMargins(const QWidget& window) {
    const QRect f = window.frameGeometry(), g = window.geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                    f.bottom() - g.bottom());
}

// Where the dialog's client area goes for its frame to lie inside the available area of its
// screen. A window manager frames the windows of one program alike: before the dialog has its
// frame, it will have the one `framed` has.
QPoint InsideAvailableArea(const QWidget& dialog, const QWidget* framed) {
    const QScreen* s = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    if (!s) return dialog.geometry().topLeft();
    QMargins m = FrameMargins(dialog);
    if (m.isNull() && framed) m = FrameMargins(*framed);
    const QRect frame = dialog.geometry().marginsAdded(m);
    const QRect area = s->availableGeometry();
    const QPoint inside(
        std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())),
        std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    return dialog.geometry().topLeft() + inside - frame.topLeft();
}

void KeepFrameInsideAvailableArea(QWidget& dialog, const QWidget* framed) {
    const QPoint inside = InsideAvailableArea(dialog, framed);
    if (inside != dialog.geometry().topLeft()) dialog.setGeometry(QRect(inside, dialog.size()));
}

} // namespace

TFramedPlace::TFramedPlace(QWidget& dialog, std::function<const QWidget*()> framed)
    : QObject(&dialog), dialog(dialog), framed(std::move(framed)) {
    timer.setInterval(TickMs);
    // The window manager may frame the dialog without moving its client area, and Qt then sends
    // no move event: the frame is looked for.
    connect(&timer, &QTimer::timeout, this, [this] {
        Look(false);
        if (--ticksLeft <= 0) timer.stop();
    });
    dialog.installEventFilter(this);
}

void TFramedPlace::Placed() {
    KeepFrameInsideAvailableArea(dialog, framed());
    placed = dialog.geometry().topLeft();
    hasFrame = !FrameMargins(dialog).isNull();
    ticksLeft = Ticks;
    timer.start();
}

bool TFramedPlace::eventFilter(QObject* watched, QEvent* e) {
    if (watched == &dialog) {
        // Only the window system's moves: the program's own places are its to choose.
        if (e->type() == QEvent::Move && e->spontaneous()) Look(true);
        if (e->type() == QEvent::Hide) timer.stop();
    }
    return false;
}

void TFramedPlace::Look(bool moved) {
    if (!timer.isActive() || FrameMargins(dialog).isNull() || (hasFrame && !moved)) return;
    hasFrame = true;
    const QWidget* frame = framed();
    if (InsideAvailableArea(dialog, frame) == dialog.geometry().topLeft()) return;
    // Put off the screen, it goes back where it was placed, now counting its own frame.
    dialog.setGeometry(QRect(placed, dialog.size()));
    KeepFrameInsideAvailableArea(dialog, frame);
}
