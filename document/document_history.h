// The document history: whole project texts pushed before each edit, read back by undo and redo.
#pragma once

#include "core/string_data.h"

// Keeps the current document as project text; every store routine calls it before it changes
// the document. Nothing is kept during a drag after its first step.
void PushUndo();
// Keeps Before, the document as project text before an edit whose change shows only once it is
// made, when the document now differs from it; nothing during a drag.
void PushUndoIfChanged(const TstringData& Before);
// Back to the state before the last edit, and forward again. Both do nothing when there is
// nothing to go to, and during a drag.
void Undo();
void Redo();
// Forgets the history (a document is created or opened).
void ClearUndo();
// Reads ProjectText back as the document and rebuilds the panels and the picture.
void AfterUndoRedo();
