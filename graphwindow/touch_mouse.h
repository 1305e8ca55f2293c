// One finger on the graph's drawing area as the left mouse button. The drawing area takes touch
// events for the pinch, so Qt makes no mouse events of them; this turns each touch event's
// contact records into the mouse step the finger stands for. A second finger, or a cancelled
// touch, ends the press where the finger last was; a tap soon after the last one and near it
// is a double click.
#pragma once

#include "graphwindow/touch_pinch.h"

#include <QPoint>
#include <QtGlobal>

struct TTouchMouseStep {
    enum Kind { None, Press, DoubleClick, Move, Release } kind = None;
    QPoint pos; // in the drawing area's pixels
};

class TTouchMouse {
public:
    // One touch event's records; ms is the event's timestamp.
    TTouchMouseStep Handle(const TTouchRecords& records, quint64 ms);

    bool Down = false; // a finger holds the button

private:
    QPoint last;         // where the finger was last
    bool tapped = false; // a press that may become a double click
    quint64 tapMs = 0;   // that press's time and place
    QPoint tapPos;
};
