/*
 * Filters the dialog's native window so that a click gesture begun before the dialog appeared does
 * not act on it. Shown records where the pointer rests and resets the state. Until the pointer
 * moves from that spot, an Enter and a press there are held. A held press that becomes a
 * double-click is dropped together with its release. Otherwise HandOnPress replays the held press
 * on a move, a leave or a release.
 */
#include "dialogs/opening_pointer.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

TOpeningPointer::TOpeningPointer(QWidget& dialog) : QObject(&dialog), dialog(dialog) {}

void TOpeningPointer::Shown() {
    // Mouse events reach the native window before any control: watched there, a dropped one
    // reaches none.
    QWindow* now = dialog.windowHandle();
    // The handle can differ between showings, so the filter follows it; while there is no handle
    // yet, nothing is watched.
    if (now != window) {
        if (window) window->removeEventFilter(this);
        window = now;
        if (window) window->installEventFilter(this);
    }
    resting = QCursor::pos();
    heldPress.reset();
    dropping = false;
    enterHeld = false;
}

void TOpeningPointer::HandOnPress() {
    if (!heldPress || !window) return;
    // Moved out first, so heldPress is already empty when the press is delivered.
    const std::unique_ptr<QMouseEvent> press = std::move(heldPress);
    QCoreApplication::sendEvent(window, press.get());
}

bool TOpeningPointer::eventFilter(QObject* watched, QEvent* e) {
    if (watched != window) return false;
    switch (e->type()) {
    case QEvent::Enter: {
        const auto* enter = static_cast<QEnterEvent*>(e);
        if (!resting || enter->globalPosition().toPoint() != *resting) return false;
        enterHeld = true;
        return true;
    }
    case QEvent::Leave:
        // The window manager's grabs, as it gives the dialog the focus, make the resting pointer
        // leave and enter again: only a pointer that moved has left.
        if (resting && QCursor::pos() == *resting) return false;
        resting.reset();
        enterHeld = false;
        HandOnPress();
        return false;
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(e);
        if (!resting || move->globalPosition().toPoint() == *resting) return false;
        resting.reset();
        HandOnPress();
        // The swallowed Enter is replayed at the first real move, with that move's positions.
        if (enterHeld) {
            enterHeld = false;
            QEnterEvent enter(move->position(), move->scenePosition(), move->globalPosition());
            QCoreApplication::sendEvent(window, &enter);
        }
        return false;
    }
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(e);
        if (!resting || heldPress || dropping || press->globalPosition().toPoint() != *resting)
            return false;
        heldPress.reset(static_cast<QMouseEvent*>(press->clone()));
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // Once dropping is set, further double-clicks are swallowed too, until the release clears
        // it.
        if (heldPress) {
            heldPress.reset();
            dropping = true;
        }
        return dropping;
    case QEvent::MouseButtonRelease:
        if (dropping) {
            dropping = false;
            return true;
        }
        HandOnPress();
        return false;
    default: return false;
    }
}
