// Putting the document back to its start state: at start-up, for a new project and before a
// project is read. None of these redraws; the caller marks the changes and redraws.
#pragma once

// The new-document defaults of the options, the value window's function, the integration
// interval, the after-image colours and the table size (the caller resizes the table).
void ResetDocumentOptions();
// Step 0.1 added, free, not defined; the value is kept.
void ResetParameter(int i);
// y := 0, the parameters a..k := 1 (θ := 0) with ResetParameter; x is left alone. The current
// table cell becomes undefined.
void ResetParameters();
// Empties every user function, point, explicit function and relation; the value window lists
// y1..y6 again.
void ClearAllObjects();
// The note's lines := the source lines of the script subs, an empty line between two subs; every
// sticker is dropped.
void RebuildMemoText();
// Drops stickers, scripts, the note's lines and the plain note.
void ClearMacroAndMemos();
