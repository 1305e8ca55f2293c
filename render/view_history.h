// The view history: previous view windows for zoom and pan undo.
#pragma once

// Pushes the current view window before a user zoom or pan.
void PushAreaUndo();
