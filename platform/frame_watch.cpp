/*
 * Polls a window's frame height by a 50 ms timer for two seconds after each show, and on each
 * move, calling back only when it changes.
 */
#include "platform/frame_watch.h"

#include <QEvent>
#include <QWidget>

namespace {

constexpr int TickMs = 50;
constexpr int Ticks = 40; // two seconds

} // namespace

TFrameWatch::TFrameWatch(QWidget& window, std::function<bool()> changed)
    : QObject(&window), window(window), changed(std::move(changed)) {
    timer.setInterval(TickMs);
    connect(&timer, &QTimer::timeout, this, [this] {
        Look();
        if (--ticksLeft <= 0) timer.stop();
    });
    window.installEventFilter(this);
}

bool TFrameWatch::eventFilter(QObject* watched, QEvent* e) {
    if (watched == &window) {
        if (e->type() == QEvent::Show) {
            ticksLeft = Ticks;
            timer.start();
        } else if (e->type() == QEvent::Hide) {
            timer.stop();
        } else if (e->type() == QEvent::Move) {
            Look();
        }
    }
    return false;
}

void TFrameWatch::Look() {
    // Outer minus client height; known moves only when the callback agrees, so a refused height is
    // offered again on the next tick.
    const int frame = window.frameGeometry().height() - window.height();
    if (frame != known && changed()) known = frame;
}
