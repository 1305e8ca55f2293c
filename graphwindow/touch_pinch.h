// The two-finger pinch on the graph's drawing area, free of widgets. Each touch event becomes
// two contact records (the first two contacts in their order); a pinch starts when the second
// finger comes down, every move of it stretches one axis or both (chosen by the slope of the
// finger line at the start) and shifts the view with the fingers' midpoint, and lifting a finger
// ends it. The graph window shows the moves as previews and commits the pending window.
#pragma once

#include "core/numeric.h"

#include <QPoint>
#include <QPointF>

#include <array>
#include <numbers>

class QTouchEvent;
struct TWheelRec;

// The flags of a contact record. A pressed or moving contact is also in range, so that the
// records of a finger held still and of a finger coming down share a flag, as one pinch.
enum : unsigned { TouchMove = 1, TouchDown = 2, TouchUp = 4, TouchInRange = 8 };

// One contact; flags 0 when the contact is missing.
struct TTouchRecord {
    QPoint pos; // in the drawing area's pixels
    unsigned flags = 0;
};
using TTouchRecords = std::array<TTouchRecord, 2>;

// The first two contacts of a touch event in their order, positions in the receiver's pixels:
// pressed is down, moved or held still is a move, released is up; a cancelled touch gives two
// empty records.
TTouchRecords TouchRecords(const QTouchEvent& e);

// Shapes a stretch factor in place: a dead zone 0.9..10/9 gives 1.001, outside it the factor
// moves toward 1 by the zone's width, then it is limited to 0.1..10. Returns the coefficient
// f / (1 - f) that places the fixed point of the stretch, 0 for a factor of 1.
Extended PinchFactorShape(Extended& f);

// What a touch event asks of the graph window.
struct TPinchAction {
    enum Kind { None, End, Start, Move } kind = None;
    bool commit = false; // End: the pinch's pending window is to be committed
    QPointF P;           // Move: the fixed point of the stretch, in pixels
    Extended fx = 1, fy = 1;
};

class TPinchGesture {
public:
    // One touch event's records; the start midpoint goes into wheel.CenterX, CenterY, which the
    // preview shares with the wheel.
    TPinchAction Handle(const TTouchRecords& records, TWheelRec& wheel);
    // The pending window was committed. A pinch that goes on measures its later moves from
    // here: the current distance and midpoint, keeping the start's angle.
    void Rebase(TWheelRec& wheel);

    bool TouchOn = false;       // a pinch is under way
    int TouchDist0 = 0;         // half the finger distance at the start, pixels; 0: not apart yet
    float TouchAngle0 = float(std::numbers::pi / 4); // the finger line's angle at the start
    int shiftX = 0, shiftY = 0; // how far the midpoint moved since the start
    QPoint endpos;              // the midpoint of the last move
    int dist = 0;               // the half distance of the last move
    bool Pending = false;       // a move was previewed and not committed yet

private:
    void Begin(int r, QPoint M, int dx, int dy, TWheelRec& wheel);
};
