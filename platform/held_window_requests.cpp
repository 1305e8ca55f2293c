#include "platform/held_window_requests.h"

#include "platform/input_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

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
    // still closes, as it may be deleted on close.
    AfterWorkHandlerReturns([w = QPointer<QWidget>(w), shown = w->isVisible()] {
        std::erase_if(heldCloses, [&w](const QPointer<QWidget>& h) { return !h || h == w; });
        if (w && (w->isVisible() || !shown)) w->close();
    });
}

class WindowRequestHold final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        const QEvent::Type type = e->type();
        if ((type != QEvent::Close && type != QEvent::DeferredDelete) || !WorkUnderWay() ||
            !receiver->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(receiver);
        const Qt::WindowType kind = w->windowType();
        if (!w->isWindow() || kind == Qt::Popup || kind == Qt::ToolTip) return false;
        if (type == QEvent::DeferredDelete) {
            AfterWorkHandlerReturns([w = QPointer<QWidget>(w)] { delete w.data(); });
            return true;
        }
        // The message the work shows takes its close box as its answer.
        if (ModalShownByWork(w->windowHandle())) return false;
        e->ignore();
        HoldClose(w);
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
