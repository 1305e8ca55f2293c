// The four recordings the redraw draws through before they reach a layer: what the last
// DrawGraph drew for after-images, the graph itself, the replay of the after-image history and
// the axes. Recording first lets the same drawers serve the screen, metafile copies and printing.
#pragma once

#include "platform/metafile.h"

class ScaleT;
class TBitmap;

extern TMetafile AImageMetafile;
extern TMetafile GraphMetafile;
extern TMetafile BPntMetafile;
extern TMetafile AxesMetafile;
// A DrawGraph has recorded AImageMetafile: before the first one there is no previous state to
// stamp as a trace.
extern bool AImageMetafileDrawn;

// Empties M for a new drawing of S's view (its records' storage is kept for the next one).
void StartViewMetafile(TMetafile& M, const ScaleT& S);
// The canvas that records into M, clipped to S's view.
class TViewMetafileCanvas : public TMetafileCanvas {
public:
    TViewMetafileCanvas(TMetafile& M, const ScaleT& S);
};
// Draws M onto the layer pixel for pixel.
void DrawMetafileOnto(const TMetafile& M, TBitmap& Layer);
