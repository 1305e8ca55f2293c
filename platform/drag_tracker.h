// A drag inside the program, driven by the ordinary mouse events of its source: a press on a
// watched control arms it; once the pointer has moved past the source's threshold with the left
// button held, it drags. While the button is held the source keeps the pointer (Qt's implicit
// grab), the target is the widget under the pointer, and the source's accept rule decides the
// cursor (drag-copy over an accepting target, no-drop elsewhere). The release hands the target
// and the position to the source's drop handler; Esc, or a release over no accepting target,
// hands it a null target. The release that ends a drag reaches the source no further, so it is
// no click. No system drag loop is run.
#pragma once

#include "platform/cursors.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

struct TDragSource {
    enum class Measure { Sum, Vertical };
    // The drag starts when |dx| + |dy| (Sum) or |dy| (Vertical) reaches Threshold pixels.
    int Threshold = 8;
    Measure By = Measure::Sum;
    // Whether a press arms the threshold drag now; a source that moves itself under the pointer
    // answers false and starts the drag with Begin when its own move calls for it.
    std::function<bool()> ArmsOnPress = [] { return true; };
    std::function<bool(QWidget* target)> Accept = [](QWidget*) { return false; };
    // target is null when the drag ended without an accepting target or by Esc; at is global.
    std::function<void(QWidget* target, QPoint at)> Drop = [](QWidget*, QPoint) {};
};

class TDragTracker final : public QObject {
public:
    explicit TDragTracker(QObject* parent = nullptr);
    ~TDragTracker() override;

    // Watches `source` until it is destroyed or unwatched; a second call replaces the rule.
    void Watch(QWidget* source, TDragSource how);
    void Unwatch(QWidget* source);
    // Starts dragging a watched source at once (its own handling of a move turned into a drag).
    void Begin(QWidget* source, QPoint at);

    bool Dragging() const { return dragging != nullptr; }
    QWidget* Source() const { return dragging; }
    // The accepting target under the pointer; null while there is none.
    QWidget* Target() const { return target; }
    // The cursor shown while dragging: crDragCopy or crNoDrop.
    TCursor Cursor() const { return cursor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Track(QPoint at);
    void Finish(QWidget* over, QPoint at);
    void SetCursor(TCursor c);

    std::map<QWidget*, TDragSource> sources;
    QPointer<QWidget> armed; // pressed, not yet dragged
    QPoint pressedAt;
    QPointer<QWidget> dragging;
    QPointer<QWidget> target;
    QPoint lastAt;
    TCursor cursor = crDefault;
    QPointer<QWidget> swallowRelease; // a drag ended by Esc: its release is no click either
};
