/*
 * The tracker filters the mouse events of each watched source. A left press arms the source, and a
 * move past its threshold calls Begin. During the drag each move calls Track to pick the target
 * and the cursor, and the release calls Finish, which hands the target to the source's Drop. While
 * a drag runs, a filter on the whole application catches Esc: it finishes with a null target and
 * marks the source so that its coming release is swallowed. The override cursor is pushed once and
 * then changed in place, so one restore undoes it.
 */
#include "platform/drag_tracker.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdlib>

TDragTracker::TDragTracker(QObject* parent) : QObject(parent) {}

TDragTracker::~TDragTracker() {
    // A drag still running when the tracker goes leaves no override cursor behind.
    if (Dragging()) SetCursor(crDefault);
    for (const auto& [source, how] : sources) source->removeEventFilter(this);
}

void TDragTracker::Watch(QWidget* source, TDragSource how) {
    if (!source) return;
    if (!sources.contains(source)) {
        source->installEventFilter(this);
        // Connected only on the first watch, so a second Watch adds no second handler; the map
        // never keeps a destroyed source.
        connect(source, &QObject::destroyed, this,
                [this, source] { sources.erase(source); });
    }
    sources[source] = std::move(how);
}

void TDragTracker::Unwatch(QWidget* source) {
    // An unknown source has nothing to undo.
    if (sources.erase(source) == 0) return;
    source->removeEventFilter(this);
    disconnect(source, &QObject::destroyed, this, nullptr);
}

void TDragTracker::Begin(QWidget* source, QPoint at) {
    // A second Begin during a drag is ignored. Clearing armed stops the threshold path from
    // starting the drag again.
    if (Dragging() || !sources.contains(source)) return;
    armed = nullptr;
    dragging = source;
    qApp->installEventFilter(this); // Esc, wherever the focus is
    Track(at);
}

void TDragTracker::SetCursor(TCursor c) {
    // Skipping an unchanged cursor keeps exactly one override entry on the stack during a drag.
    if (c == cursor) return;
    if (c == crDefault)
        QGuiApplication::restoreOverrideCursor();
    else if (cursor == crDefault)
        QGuiApplication::setOverrideCursor(CursorOf(c));
    else
        QGuiApplication::changeOverrideCursor(CursorOf(c));
    cursor = c;
}

void TDragTracker::Track(QPoint at) {
    lastAt = at;
    QWidget* over = QApplication::widgetAt(at);
    const TDragSource& how = sources.at(dragging);
    target = over && how.Accept(over) ? over : nullptr;
    SetCursor(target ? crDragCopy : crNoDrop);
}

void TDragTracker::Finish(QWidget* over, QPoint at) {
    QWidget* source = dragging;
    dragging = nullptr;
    target = nullptr;
    qApp->removeEventFilter(this);
    SetCursor(crDefault);
    // A source destroyed during the drag was erased, so its drop is not called.
    const auto found = sources.find(source);
    if (found == sources.end()) return;
    // A copy: the handler may watch or unwatch sources.
    const TDragSource how = found->second;
    how.Drop(over && how.Accept(over) ? over : nullptr, at);
}

bool TDragTracker::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && Dragging() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Recorded before Finish clears dragging.
        swallowRelease = dragging;
        Finish(nullptr, lastAt);
        return true;
    }
    auto* source = qobject_cast<QWidget*>(watched);
    if (!source || !sources.contains(source)) return false;
    switch (type) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::LeftButton || Dragging()) return false;
        swallowRelease = nullptr;
        // A source answering false is never armed, so its moves alone never begin a drag.
        armed = sources.at(source).ArmsOnPress() ? source : nullptr;
        pressedAt = m->globalPosition().toPoint();
        return false;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        const QPoint at = m->globalPosition().toPoint();
        if (dragging == source) {
            Track(at);
            // Consumed, so the source sees no moves while it is dragged.
            return true;
        }
        if (armed != source || !(m->buttons() & Qt::LeftButton)) return false;
        const TDragSource& how = sources.at(source);
        const QPoint d = at - pressedAt;
        // For example, a press at (100,100) and a move to (105,104): Sum gives 9 and reaches the
        // default 8, while Vertical gives 4 and does not.
        const int moved = how.By == TDragSource::Measure::Sum ? std::abs(d.x()) + std::abs(d.y())
                                                              : std::abs(d.y());
        if (moved < how.Threshold) return false;
        Begin(source, at);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::LeftButton) return false;
        // Any left release disarms, so a later move with the button held after a fresh press is
        // judged from that press.
        armed = nullptr;
        if (swallowRelease == source) {
            swallowRelease = nullptr;
            return true;
        }
        if (dragging != source) return false;
        const QPoint at = m->globalPosition().toPoint();
        Finish(QApplication::widgetAt(at), at);
        return true;
    }
    default: return false;
    }
}
