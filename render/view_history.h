// The view history: previous view windows of MainScale for zoom and pan undo.
#pragma once

// Keeps the current view window before a user zoom or pan; nothing during a drag after its
// first step.
void PushAreaUndo();
// Back to the previous view window and forward again; nothing when there is nothing to go to,
// and during a drag.
void AreaUndo();
void AreaRedo();
void ClearAreaUndo();
// Redraws MainScale with its restored range, after the graph window re-laid out its layers when
// the pixel size changed.
void ApplyAreaHistory(bool sizeChanged);
