// Touch on the graph's drawing area: one finger is the left mouse button, the two-finger pinch
// zooms and pans with the zoom tool, like the wheel.
#pragma once

#include "graphwindow/touch_mouse.h"

class QEvent;
class QWidget;
class TZoomTool;

class TGraphTouch {
public:
    TGraphTouch(QWidget& area, TZoomTool& zoom) : area(area), zoom(zoom) {}

    // The drawing area takes touch events when a touch screen reports two points or more.
    void RegisterTouch();
    // The drawing area's touch events, and mouse events made of touches during a pinch; true
    // when the event was taken.
    bool TouchEventOnPaint(QEvent* e);
    // One finger's step as left-button mouse events on the drawing area.
    void TouchAsMouse(const TTouchMouseStep& step);

private:
    QWidget& area;
    TZoomTool& zoom;
    TTouchMouse touchMouse; // one finger as the left button while no pinch is on
};
