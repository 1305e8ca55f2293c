// Adds to the changed names every object that depends on them, and sets CfnRedraw for the
// relations to recompute.
#pragma once

// Called by the redraw when values changed and by the after-image replay. The result for one
// input set is remembered while the document and ThetaMode stay as they are, so a drag that
// redraws with the same changed name again and again propagates once.
void PropagateChanges();

// Forgets the remembered result. Every routine that changes what depends on what (the store
// routines, loading, undo and redo) calls it.
void ClearPropagationMemo();
