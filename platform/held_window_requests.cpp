#include "platform/held_window_requests.h"

#include "platform/input_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

// The windows whose close waits: one close each, however often it was asked for, so that what
// the close asks is asked once.
std::vector<QPointer<QWidget>> heldCloses;

bool IsHeld(const QWidget* w) {
    return std::any_of(heldCloses.begin(), heldCloses.end(),
                       [w](const QPointer<QWidget>& h) { return h == w; });
}

void HoldClose(QWidget* w) {
    // The close is a stop of the work under way, which then stores nothing.
    StopWatchedWorkThen([] {});
    if (IsHeld(w)) return;
    heldCloses.emplace_back(w);
    // A window shown then and closed by its own handler meanwhile is closed already; a hidden one
    // still closes, as it may be deleted on close. A dialog that asked for work nested in other
    // work closes once its own work's handler has returned: the outer work waits for it.
    AfterWorkHandlerReturns(
        [w = QPointer<QWidget>(w), shown = w->isVisible()] {
            std::erase_if(heldCloses, [&w](const QPointer<QWidget>& h) { return !h || h == w; });
            if (w && (w->isVisible() || !shown)) w->close();
        },
        w->windowHandle());
}

// The windows whose close is being handled now, the innermost last, with the close event each
// handler has: the question a close asks is up while its window is here.
struct Closing {
    QPointer<QWidget> window;
    const QEvent* event;
};
std::vector<Closing> closing;

bool IsClosing(const QWindow* window) {
    return window && std::any_of(closing.begin(), closing.end(), [window](const Closing& c) {
        return c.window && c.window->windowHandle() == window;
    });
}

bool IsClosing(const QWidget* w) {
    return std::any_of(closing.begin(), closing.end(),
                       [w](const Closing& c) { return c.window == w; });
}

bool IsProgramWindow(const QWidget& w) {
    const Qt::WindowType kind = w.windowType();
    return w.isWindow() && kind != Qt::Popup && kind != Qt::ToolTip;
}

class WindowRequestHold final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (type != QEvent::Close && type != QEvent::DeferredDelete) return false;
        if (!receiver->isWidgetType()) {
            // A window whose close asks its question lets the window system's close through the
            // question's block, and Qt takes a close of a window already closing for agreed: the
            // window would go under the question. A close asked again meanwhile changes nothing.
            if (type != QEvent::Close || !IsClosing(qobject_cast<QWindow*>(receiver)))
                return false;
            e->ignore();
            return true;
        }
        auto* w = static_cast<QWidget*>(receiver);
        if (!IsProgramWindow(*w)) return false;
        if (type == QEvent::Close) {
            if (std::any_of(closing.begin(), closing.end(),
                            [e](const Closing& c) { return c.event == e; }))
                return false;
            if (IsClosing(w)) {
                e->ignore();
                return true;
            }
        }
        if (WorkUnderWay()) {
            if (type == QEvent::DeferredDelete) {
                AfterWorkHandlerReturns([w = QPointer<QWidget>(w)] { delete w.data(); });
                return true;
            }
            // The message the work shows takes its close box as its answer.
            if (!ModalShownByWork(w->windowHandle())) {
                e->ignore();
                HoldClose(w);
                return true;
            }
        }
        if (type != QEvent::Close) return false;
        // The close is handed to its window from here, so that its end is known.
        closing.push_back({w, e});
        QCoreApplication::sendEvent(w, e);
        std::erase_if(closing, [e](const Closing& c) { return c.event == e; });
        return true;
    }
};

} // namespace

void HoldWindowRequestsDuringWork() {
    static QPointer<WindowRequestHold> hold;
    QCoreApplication* app = QCoreApplication::instance();
    if (hold || !app) return;
    hold = new WindowRequestHold(app);
    app->installEventFilter(hold);
}
