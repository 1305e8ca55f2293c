/*
 * Holds the four view recordings; StartViewMetafile empties one and sizes it to the view,
 * TViewMetafileCanvas records into it, and DrawMetafileOnto replays it onto a layer.
 */
#include "render/layer_metafiles.h"

#include "coords/scale.h"
#include "platform/bitmap.h"

TMetafile AImageMetafile;
TMetafile GraphMetafile;
TMetafile BPntMetafile;
TMetafile AxesMetafile;
bool AImageMetafileDrawn = false;

void StartViewMetafile(TMetafile& M, const ScaleT& S) {
    M.Clear();
    M.Width = S.x.VHigh;
    M.Height = S.y.VHigh;
}

TViewMetafileCanvas::TViewMetafileCanvas(TMetafile& M, const ScaleT& S) : TMetafileCanvas(M) {
    SetClipRect(TRect{0, 0, S.x.VHigh + 1, S.y.VHigh + 1});
}

void DrawMetafileOnto(const TMetafile& M, TBitmap& Layer) {
    // A recording with no records is not replayed, so the layer stays untouched.
    if (M.Count() > 0) M.Replay(Layer.Canvas());
}
