#include "graphwindow/touch_mouse.h"

#include <QGuiApplication>
#include <QStyleHints>

TTouchMouseStep TTouchMouse::Handle(const TTouchRecords& records, quint64 ms) {
    const TTouchRecord &a = records[0], &b = records[1];
    if (b.flags != 0 || a.flags == 0) {
        // A second finger, or a cancelled touch: nothing is left half-dragged.
        if (!Down) return {};
        Down = false;
        return {TTouchMouseStep::Release, last};
    }
    if (a.flags & TouchDown) {
        const QStyleHints* hints = QGuiApplication::styleHints();
        const bool twice = tapped && ms - tapMs <= quint64(hints->mouseDoubleClickInterval()) &&
                           (a.pos - tapPos).manhattanLength() <= hints->touchDoubleTapDistance();
        // A double click ends the pair: a third tap is a press again.
        tapped = !twice;
        tapMs = ms;
        tapPos = a.pos;
        Down = true;
        last = a.pos;
        return {twice ? TTouchMouseStep::DoubleClick : TTouchMouseStep::Press, a.pos};
    }
    if (!Down) return {};
    if (a.flags & TouchUp) {
        Down = false;
        return {TTouchMouseStep::Release, a.pos};
    }
    if (a.pos == last) return {};
    last = a.pos;
    return {TTouchMouseStep::Move, a.pos};
}
