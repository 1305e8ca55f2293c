/*
 * Connects the redraw to the after-image history and to layer 1 of the image, which holds the
 * after-images. SetBpntValue records the state before a redraw. ClrAImage empties the history and
 * the layer, and ToAImage stamps the current picture onto the layer. CopyToAImage blits a bitmap
 * onto the layer and can lay the after-image grey over it. ToAImage saves the drawers' after-image
 * colour lists before its own drawing and restores them afterwards.
 */
#include "render/after_images.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/palette.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "render/after_image_ring.h"
#include "render/change_tracking.h"
#include "render/layer_metafiles.h"
#include "render/redraw_drawers.h"
#include "render/relation_drawing.h"
#include "render/set_scales.h"

#include <algorithm>

namespace {

// The after-image colour lists as the drawers left them.
struct ColourLists {
    // Each member copies its global when the object is constructed; Restore writes the copies
    // back.
    TYfxAImgList yfx = AImgYfxColors;
    TCfnAImgList cfn = AImgCfnColors;
    TPntAimgList pnt = AImgPntColors, pntD = AImgPntDColors;
    TSegAimgList seg = AImgSegColors, segD = AImgSegDColors, segL = AImgSegLColors;

    void Restore() const {
        AImgYfxColors = yfx;
        AImgCfnColors = cfn;
        AImgPntColors = pnt;
        AImgPntDColors = pntD;
        AImgSegColors = seg;
        AImgSegDColors = segD;
        AImgSegLColors = segL;
    }
};

} // namespace

void SetBpntValue(ScaleT& S) {
    S.BPntValue = S.Pntvalue;
    Bpnt.SetpntValue(S.BPntValue, S.Bparameter);
}

bool BpntEmpty() {
    return Bpnt.empty();
}

void ClearBpntvalue(ScaleT& S) {
    for (int i = 1; i <= 21; ++i) S.BPntValue[i].kind = pkEmpty;
    S.BPntValue[22].kind = pkPoint;
}

void ClrAImage(ScaleT& S, TLImage& Image, bool draw) {
    // The history is emptied and the layer marked before anything is redrawn, so a redraw with
    // draw set starts with no snapshot.
    Bpnt.Init();
    MarkAfterImageChanged();
    ClearBpntvalue(S);
    MarkAllChanged();
    if (draw) SetScales(S, Image);
}

void ToAImage(ScaleT& S, TLImage& Image) {
    const TRedrawDrawers& d = RedrawDrawers;
    Bpnt.AddItemAi(S.Pntvalue);
    // Drawing every object as a trace rewrites the colour lists; the next stamp must still see
    // what the last redraw recorded.
    const ColourLists lists;
    TMetafile stamp;
    StartViewMetafile(stamp, S);
    {
        TViewMetafileCanvas AC(stamp, S);
        // The graph canvas discards its output, so the drawers write only into the metafile. The
        // block ends AC before the metafile is drawn onto layer 1.
        TNullCanvas GC;
        d.DrawYfxGraph(S, GC, AC, true, true);
        d.DrawPntGraph(S, GC, AC, S.Pntvalue, true, true);
        d.DrawLocusEquation(S, GC, AC, true, true);
        d.SegmentsShowAll(S, GC, AC, true, true);
    }
    lists.Restore();
    DrawMetafileOnto(stamp, Image[1]);
    // Relations come from their own completed layer and are copied with the grey overlay.
    if (CfnOn()) CopyToAImage(S, CompleteRelationLayer(Image), Image, true);
}

void CopyToAImage(ScaleT& S, const TBitmap& SrcImage, TLImage& Image, bool lightcolorf) {
    TCanvas& c = Image[1].Canvas();
    const TCopyMode mode = c.CopyMode;
    c.CopyMode = LayerRop;
    c.Draw(0, 0, SrcImage);
    c.CopyMode = mode;
    if (!lightcolorf) return;
    const TPen pen = c.Pen;
    const TBrush brush = c.Brush;
    // The grey index is capped at the last GreyLevels entry.
    const TColor grey = GreyLevels[std::min<std::size_t>(AfterImageColorNo, GreyLevels.size() - 1)];
    c.Pen = TPen{};
    c.Pen.Color = grey;
    c.Pen.Mode = pmMerge;
    c.Brush = TBrush{grey, bsSolid, nullptr};
    c.Rectangle(0, 0, S.x.VHigh, S.y.VHigh);
    c.Pen = pen;
    c.Brush = brush;
}
