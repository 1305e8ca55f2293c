// The after-image history: snapshots of the moving objects taken at every value change, and
// their replay into the after-image layer.
#pragma once

class ScaleT;
class TCanvas;

// Records the state before this redraw's recomputation: S.BPntValue := S.Pntvalue, and a
// snapshot of the points and S.Bparameter in the history.
void SetBpntValue(ScaleT& S);
// Replays the whole history into the canvas (printoutQ while printing or exporting).
void DrawBPnt(ScaleT& S, TCanvas& AImagecanvas, bool printoutQ);
// The history holds no snapshot.
bool BpntEmpty();
// In S.BPntValue points 1..21 become empty slots and point 22 the origin.
void ClearBpntvalue(ScaleT& S);
// Empties the history.
void InitBpnt();
