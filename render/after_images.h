// The after-image layer: trace stamping at every redraw, the direct stamp of the current picture,
// and clearing.
#pragma once

#include "core/layer_images.h"

class ScaleT;
class TBitmap;

// Records the state before this redraw's recomputation: S.BPntValue := S.Pntvalue, and a
// snapshot of the points and S.Bparameter in the history.
void SetBpntValue(ScaleT& S);
// The history holds no snapshot.
bool BpntEmpty();
// In S.BPntValue points 1..21 become empty slots and point 22 the origin.
void ClearBpntvalue(ScaleT& S);
// Empties the history and the after-image layer, marks everything for redrawing, and redraws
// when draw.
void ClrAImage(ScaleT& S, TLImage& Image, bool draw);
// Stamps the current picture onto the after-image layer, every object as a trace, and records
// it in the history.
void ToAImage(ScaleT& S, TLImage& Image);
// Draws SrcImage onto layer 1 in the layer copy mode; with lightcolorf the whole layer is then
// lightened by the after-image grey.
void CopyToAImage(ScaleT& S, const TBitmap& SrcImage, TLImage& Image, bool lightcolorf);
