/*
 * Turns Qt touch events into two contact records and runs the two-finger pinch over them. Handle
 * ends, starts or continues a pinch depending on the two records' flags. Begin fixes the start
 * distance, angle and midpoint, and each move reports a fixed point and the shaped factors. Rebase
 * moves the start to the last move once the window has committed the pending window. The start
 * midpoint lives in the shared TWheelRec, so the preview and the wheel measure from the same
 * pixel.
 */
#include "graphwindow/touch_pinch.h"

#include "graphwindow/graph_area_form.h"

#include <QTouchEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

TTouchRecords TouchRecords(const QTouchEvent& e) {
    TTouchRecords r{};
    // A cancelled touch leaves both flags 0, which Handle reads as the end of the pinch.
    if (e.type() == QEvent::TouchCancel) return r;
    const QList<QEventPoint>& points = e.points();
    // Only the first two contacts count; with fewer, the remaining records keep flags 0 and read
    // as missing.
    const std::size_t n = std::min<std::size_t>(std::size_t(points.size()), r.size());
    for (std::size_t i = 0; i < n; ++i) {
        const QEventPoint& p = points[qsizetype(i)];
        r[i].pos = p.position().toPoint();
        switch (p.state()) {
        case QEventPoint::Pressed: r[i].flags = TouchDown | TouchInRange; break;
        case QEventPoint::Released: r[i].flags = TouchUp; break;
        // Stationary and updated points alike are moves and in range, so a finger held still still
        // pairs with the other.
        default: r[i].flags = TouchMove | TouchInRange; break;
        }
    }
    return r;
}

// Example: f = 0.5 becomes 0.5·10/9/1.001 ≈ 0.555, and the coefficient is 0.555/0.445 ≈ 1.25.
Extended PinchFactorShape(Extended& f) {
    if (f < 0.9L)
        f = f * 10 / 9 / 1.001L;
    else if (f <= 10.0L / 9)
        f = 1.001L;
    else
        f = f * 0.9L * 1.001L;
    f = std::min<Extended>(std::max<Extended>(f, 0.1L), 10);
    return std::fabs(f - 1) < 1e-11L ? 0 : f / (1 - f);
}

// dx and dy are non-negative, so the start angle lies in 0..π/2; the midpoint becomes the
// stretch's centre in wheel.
void TPinchGesture::Begin(int r, QPoint M, int dx, int dy, TWheelRec& wheel) {
    TouchDist0 = r;
    TouchAngle0 = std::atan2(float(dy), float(dx));
    wheel.CenterX = M.x();
    wheel.CenterY = M.y();
    shiftX = shiftY = 0;
    endpos = M;
    dist = r;
}

TPinchAction TPinchGesture::Handle(const TTouchRecords& records, TWheelRec& wheel) {
    const TTouchRecord &a = records[0], &b = records[1];
    const int dx = std::abs(a.pos.x() - b.pos.x()) / 2;
    const int dy = std::abs(a.pos.y() - b.pos.y()) / 2;
    const int r = int(std::hypot(double(dx), double(dy)));
    const QPoint M((a.pos.x() + b.pos.x()) / 2, (a.pos.y() + b.pos.y()) / 2);
    TPinchAction act;
    // Two flags with no bit in common include a missing record (flags 0); the pinch commits on its
    // end only if a previewed move is still pending.
    if ((a.flags & b.flags) == 0 || ((a.flags | b.flags) & TouchUp)) {
        // Also one finger alone, whose second record is empty.
        act.kind = TPinchAction::End;
        act.commit = TouchOn && Pending;
        TouchOn = Pending = false;
        TouchDist0 = 0;
        TouchAngle0 = float(std::numbers::pi / 4);
        return act;
    }
    // A second finger coming down starts a pinch afresh and drops a pending move without
    // committing it.
    if (b.flags & TouchDown) {
        TouchOn = true;
        Pending = false;
        Begin(r, M, dx, dy, wheel);
        act.kind = TPinchAction::Start;
        return act;
    }
    // Records whose second contact is not moving, or that arrive outside a pinch, ask for nothing.
    if (!TouchOn || !(b.flags & TouchMove)) return act;
    if (TouchDist0 < 1) {
        // Fingers that came down together have no distance to measure from: the pinch starts
        // once they are apart.
        if (r >= 1) Begin(r, M, dx, dy, wheel);
        return act;
    }
    const Extended d0 = TouchDist0;
    const Extended angle = std::fabs(Extended(TouchAngle0));
    Extended fx = 1, fy = 1;
    // Below π/8 the start line counts as horizontal and stretches x alone, up to 3π/8 both axes by
    // the distance, and steeper lines stretch y alone. Example: fingers starting 100 px apart side
    // by side give d0 = 50; at 150 px apart dx = 75, so fx = 1.5.
    if (angle < std::numbers::pi_v<Extended> / 8)
        fx = dx / d0;
    else if (angle <= 3 * std::numbers::pi_v<Extended> / 8)
        fx = fy = r / d0;
    else
        fy = dy / d0;
    // The shift is measured from the start midpoint stored in wheel, which Rebase moves to the
    // last committed midpoint.
    shiftX = M.x() - wheel.CenterX;
    shiftY = M.y() - wheel.CenterY;
    endpos = M;
    dist = r;
    const Extended gx = PinchFactorShape(fx);
    const Extended gy = PinchFactorShape(fy);
    Pending = true;
    act.kind = TPinchAction::Move;
    // P is the midpoint pushed along its shift by the shaped coefficients. fx and fy are reported
    // after PinchFactorShape has changed them in place.
    act.P = QPointF(double(endpos.x() + Round(shiftX * gx)), double(endpos.y() + Round(shiftY * gy)));
    act.fx = fx;
    act.fy = fy;
    return act;
}

void TPinchGesture::Rebase(TWheelRec& wheel) {
    Pending = false;
    if (!TouchOn || TouchDist0 < 1) return;
    // Fingers together now: the pinch starts again once they are apart.
    TouchDist0 = dist;
    wheel.CenterX = endpos.x();
    wheel.CenterY = endpos.y();
    shiftX = shiftY = 0;
}
