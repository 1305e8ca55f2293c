// Waits on the program's windows under a window manager, also from inside a modal window's own
// message loop.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs the event loop until `done` holds, at most `ms`; whether it holds.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QTest::qWait(20);
    return done();
}

// Runs `open`, then `steps` on the window `find` names once that window is shown; false when
// none came within 10 s. A timer looks for the window from whichever loop runs, so that `steps`
// run also while `open` waits in a modal window's loop; a modal window the steps leave open is
// closed after them, so that `open` returns.
inline bool WhenShown(const std::function<void()>& open, const std::function<QWidget*()>& find,
                      const std::function<void(QWidget& window)>& steps) {
    bool ran = false;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        const QPointer<QWidget> window = find();
        if (!window || !window->isVisible()) return;
        look.stop();
        if (QTest::qWaitForWindowExposed(window)) steps(*window);
        ran = true;
        if (window && window->isVisible() && window->isModal()) window->close();
    });
    look.start();
    open();
    WaitUntil([&ran] { return ran; }, 10000);
    return ran;
}
