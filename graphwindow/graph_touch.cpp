#include "graphwindow/graph_touch.h"

#include "graphwindow/zoom_pan.h"

#include <QApplication>
#include <QInputDevice>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTimer>
#include <QTouchEvent>
#include <QWidget>

void TGraphTouch::RegisterTouch() {
    for (const QInputDevice* d : QInputDevice::devices()) {
        const auto* p = qobject_cast<const QPointingDevice*>(d);
        if (p && p->type() == QInputDevice::DeviceType::TouchScreen && p->maximumPoints() >= 2) {
            area.setAttribute(Qt::WA_AcceptTouchEvents);
            return;
        }
    }
}

bool TGraphTouch::TouchEventOnPaint(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        // Accepted, so that Qt makes no mouse events of it: one finger makes its own.
        e->accept();
        const auto* t = static_cast<QTouchEvent*>(e);
        const TTouchRecords records = TouchRecords(*t);
        if (!zoom.pinch.TouchOn) TouchAsMouse(touchMouse.Handle(records, t->timestamp()));
        zoom.WMTouch(records);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // A mouse event the system or Qt made of a touch must not pick or drag a point during a
        // pinch.
        const Qt::MouseEventSource source = static_cast<QMouseEvent*>(e)->source();
        return zoom.pinch.TouchOn && (source == Qt::MouseEventSynthesizedBySystem ||
                                      source == Qt::MouseEventSynthesizedByQt);
    }
    default: return false;
    }
}

void TGraphTouch::TouchAsMouse(const TTouchMouseStep& step) {
    if (step.kind == TTouchMouseStep::None) return;
    const auto send = [this, &step](QEvent::Type type, Qt::MouseButton button,
                                    Qt::MouseButtons held) {
        const QPointF at(step.pos);
        QMouseEvent m(type, at, at, area.mapToGlobal(at), button, held,
                      QGuiApplication::keyboardModifiers(), Qt::MouseEventSynthesizedByApplication);
        QApplication::sendEvent(&area, &m);
    };
    // As the mouse would: the pointer comes to the place first, so a press picks what lies
    // under the finger.
    const bool pressing =
        step.kind == TTouchMouseStep::Press || step.kind == TTouchMouseStep::DoubleClick;
    send(QEvent::MouseMove, Qt::NoButton, pressing ? Qt::NoButton : Qt::LeftButton);
    switch (step.kind) {
    case TTouchMouseStep::Press:
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        break;
    case TTouchMouseStep::DoubleClick:
        send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
        break;
    case TTouchMouseStep::Release: send(QEvent::MouseButtonRelease, Qt::LeftButton, {}); break;
    default: break;
    }
}
