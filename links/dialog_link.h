// What the pointer handlers of the graph window ask of the dialogs that take their clicks: the
// point dialog, the connected-figure dialog's vertex text and the integral window (whether the
// figure dialog exists is in GraphWindowCalls). The dialogs fill it when they are created;
// until then every dialog counts as closed and every request does nothing. One entry goes the
// other way: the figure dialog's pick state, filled by the graph window.
#pragma once

#include "core/numeric.h"
#include "core/point_records.h"

#include <QString>

#include <functional>

struct DialogLink {
    // The point dialog is open; the slot it edits (SendPntNo) and its working record (SPnt),
    // null while it is closed.
    std::function<bool()> PointDialogOpen = [] { return false; };
    std::function<int()> PointDialogSlot = [] { return 0; };
    std::function<TPointFunction*()> PointDialogRecord = [] {
        return static_cast<TPointFunction*>(nullptr);
    };
    // The dialog shows its working record again (after the click changed it).
    std::function<void()> PointDialogShowRecord = [] {};
    // A right press in a placing mode cancels the point dialog.
    std::function<void()> CancelPointDialog = [] {};
    // The connected-figure dialog's vertex text (Edit2).
    std::function<QString()> SegVertexText = [] { return QString(); };
    // Inserts a vertex letter at the caret of the vertex text when it has the focus, else
    // appends it; the dialog takes the focus first.
    std::function<void(const QString&)> SegInsertVertex = [](const QString&) {};
    // The figure dialog tells the graph window the point under its pick (Sno) and what a press
    // drags (Ymode). The graph window fills this entry itself.
    std::function<void(int Sno, int Ymode)> SetVertexPick = [](int, int) {};
    // The integral window: whether its lower and upper limits may be dragged, and the limits
    // set from a dragged position.
    std::function<bool()> IntervalStartDraggable = [] { return false; };
    std::function<bool()> IntervalEndDraggable = [] { return false; };
    std::function<void(Extended)> SetIntervalS = [](Extended) {};
    std::function<void(Extended)> SetIntervalE = [](Extended) {};
};
