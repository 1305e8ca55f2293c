// Touch on the graph's drawing area: the two-finger pinch, which zooms and pans like the wheel.
#include "coords/scale.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/paint_box.h"

#include <QInputDevice>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTimer>
#include <QTouchEvent>

void TGraphAreaForm::RegisterTouch() {
    for (const QInputDevice* d : QInputDevice::devices()) {
        const auto* p = qobject_cast<const QPointingDevice*>(d);
        if (p && p->type() == QInputDevice::DeviceType::TouchScreen && p->maximumPoints() >= 2) {
            GPaint->setAttribute(Qt::WA_AcceptTouchEvents);
            return;
        }
    }
}

bool TGraphAreaForm::TouchEventOnPaint(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // Accepted, so that Qt makes no mouse events of it.
        e->accept();
        WMTouch(TouchRecords(*static_cast<QTouchEvent*>(e)));
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // A mouse event made of a touch must not pick or drag a point during a pinch.
        return pinch.TouchOn &&
               static_cast<QMouseEvent*>(e)->source() != Qt::MouseEventNotSynthesized;
    default: return false;
    }
}

void TGraphAreaForm::WMTouch(const TTouchRecords& records) {
    const TPinchAction a = pinch.Handle(records, wheelRec);
    if (a.kind == TPinchAction::End && a.commit)
        TimerWheelTimer();
    else if (a.kind == TPinchAction::Move)
        GesturePreview(a.P, a.fx, a.fy);
}

void TGraphAreaForm::GesturePreview(QPointF P, Extended fx, Extended fy) {
    TimerWheel->stop();
    ScaleT& S = *MainScale;
    zoompointX = S.x.VtoWE(P.x());
    zoompointY = S.y.VtoWE(P.y());
    const Extended zx = zoompointX;
    const Extended zy = zoompointY;
    wheelRec.WheelSum = 0;
    PreparePreviewImage();
    wheelRec.NewXLow = (S.x.Low - zx) / fx + zx;
    wheelRec.NewXHigh = (S.x.High - zx) / fx + zx;
    wheelRec.NewYLow = (S.y.Low - zy) / fy + zy;
    wheelRec.NewYHigh = (S.y.High - zy) / fy + zy;
    ZoomPreview(S.x.WtoVE(zx), S.y.WtoVE(zy), fx, fy);
    TimerWheel->start(WheelCommitMs);
}
