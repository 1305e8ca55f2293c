// What the document history and the view history share: the drag rule and the enabled state of
// their six controls.
#pragma once

// True while the mouse button is down on the graph after the first step of a drag: nothing is
// pushed then, so a drag is undone as a whole, and undo and redo are refused.
bool DragUnderWay();

// Undo and redo of the data panel follow the document history, those of the graph window the
// view history.
void RefreshHistoryControls();
