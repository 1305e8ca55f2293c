// A window manager frames a top-level window some time after it is shown. Where it keeps the
// client area in place, Qt learns the new frame without sending a move event, so a window that
// sizes itself by its frame looks for a short while after each show.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

class TFrameWatch final : public QObject {
public:
    // Calls `changed` whenever the height of `window`'s frame (caption and borders) differs from
    // the last one taken: on move events, and every 50 ms for two seconds after each show. A
    // call that answers false leaves the frame untaken, to be offered again.
    TFrameWatch(QWidget& window, std::function<bool()> changed);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Look();

    QWidget& window;
    std::function<bool()> changed;
    QTimer timer;
    int ticksLeft = 0;
    int known = 0;
};
