// The replay of the after-image history: every snapshot drawn again, at the current view, into
// the after-image canvas.
#pragma once

class ScaleT;
class TCanvas;

// Replays the whole history into AImagecanvas, oldest snapshot first (printoutQ while printing
// or exporting: every shown relation is drawn again for each snapshot). Between snapshots only
// what changed is recomputed. Esc or F1 stops it after the current snapshot; the progress is
// shown in the graph window's caption. The document, the samples and the change record are as
// before afterwards, also when a drawer throws.
void DrawBPnt(ScaleT& S, TCanvas& AImagecanvas, bool printoutQ);
