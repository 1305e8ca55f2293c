#include "render/relation_drawing.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/object_lookup.h"
#include "core/palette.h"
#include "engine/dependency_queries.h"
#include "engine/evaluator.h"
#include "engine/relation_compiler.h"
#include "engine/token_codes.h"
#include "render/change_tracking.h"
#include "render/curve_pens.h"
#include "render/draw_cancel.h"
#include "render/relation_region.h"
#include "render/relation_rows.h"
#include "render/relation_scan.h"

#include <algorithm>

BoundedArray<bool, 1, 9> CfnDrawn;

namespace {

// The pixel marks of the relation being drawn (about 8 MB at the largest view).
TPlotPixels CfnPlotPixels;

// The point tied to the relation is the placed point while its conditions are evaluated.
class RelationPointScope {
public:
    explicit RelationPointScope(const TEquationFunction& cfunc) {
        DragPointNo = PointIndexOfLetter(QString(cfunc.LocusPointchar));
        ResetPointDependencyCache();
    }
    ~RelationPointScope() { DragPointNo = -1; }
    RelationPointScope(const RelationPointScope&) = delete;
    RelationPointScope& operator=(const RelationPointScope&) = delete;
};

// Where each relation's cache holds ink, as found after it was last drawn. Combining with
// SRCAND onto layer 2 leaves a pixel alone wherever the cache holds white, so only these
// rectangles need combining: a small circle no longer costs a pass over the whole view. A
// picture's cache key changes with every write access and every new size, so a record only
// holds for the picture exactly as it was measured.
struct TInkRecord {
    const TBitmap* bitmap = nullptr;
    qint64 key = 0;
    TRect ink;
    bool Holds(const TBitmap& b) const { return bitmap == &b && key == b.Image().cacheKey(); }
};
TInkRecord Measured(const TBitmap& b, const TRect& ink) {
    return TInkRecord{&b, b.Image().cacheKey(), ink};
}
BoundedArray<TInkRecord, 1, MaxCfn> CfnInk;

// Layer 2 holds the AND of its member caches: per relation the cache and its key when it was
// combined in (no bitmap: not a member). The record of layer 2 itself (its key after it was
// last written here, and the union of its members' ink) holds while nobody else wrote to it.
struct TLayerMember {
    const TBitmap* bitmap = nullptr;
    qint64 key = 0;
    bool Holds(const TBitmap& b) const { return bitmap == &b && key == b.Image().cacheKey(); }
};
BoundedArray<TLayerMember, 1, MaxCfn> LayerMembers;
TInkRecord LayerInk;
// The caches redrawn last time, combined after layer 2 instead of into it, and the layer 2
// they go with.
BoundedArray<bool, 1, MaxCfn> LooseCache;
const TBitmap* LooseOwner = nullptr;

bool WhiteKeepsLayer() {
    return LayerRop == SRCAND && ColorToRgb32(TColor(BackColor)) == 0xFFFFFFFFu;
}

TRect UnionRects(const TRect& a, const TRect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}

// Draws source onto target with target's copy mode, only within ink when the record is valid.
void CombineLayer(TCanvas& target, const TBitmap& source, const TInkRecord& record) {
    // A layer cleared to white and never made adds nothing under SRCAND: combining it would
    // make it and copy it whole on every picture while no relation is drawn.
    TColor blank;
    if (target.CopyMode == SRCAND && source.Unmade(blank) && ColorToRgb32(blank) == 0xFFFFFFFFu)
        return;
    if (!WhiteKeepsLayer() || !record.Holds(source)) {
        target.Draw(0, 0, source);
        return;
    }
    if (!record.ink.IsEmpty()) target.CopyRect(record.ink, source, record.ink);
}

// Clears b to the background: where the record holds and the background is still the white it
// was measured against, only the ink rectangle holds anything else.
void ClearLayer(TBitmap& b, const TInkRecord& record) {
    if (WhiteKeepsLayer() && record.Holds(b))
        b.FillRect(record.ink, TColor(BackColor));
    else
        b.Fill(TColor(BackColor));
}

using TCfnFlags = BoundedArray<bool, 1, MaxCfn>;

// Combines cache i into layer 2 and records it as a member; known and ink gather what the
// layer's own record will hold.
void AddMember(TCanvas& layer2, const TBitmap& cache, int i, bool& known, TRect& ink) {
    CombineLayer(layer2, cache, CfnInk[i]);
    LayerMembers[i] = TLayerMember{&cache, cache.Image().cacheKey()};
    known = known && CfnInk[i].Holds(cache);
    ink = UnionRects(ink, CfnInk[i].ink);
}

// Makes layer 2 the AND of the wanted caches. With SRCAND on white the AND of the caches does
// not depend on order or grouping, so a layer that still holds exactly the wanted caches as
// they were is kept; otherwise it is cleared and built again. Other combinations build it
// afresh every time.
void BuildRelationLayer(TLImage& Image, const TCfnFlags& wanted) {
    TBitmap& layer = Image[2];
    const bool white = WhiteKeepsLayer();
    bool same = white && LayerInk.Holds(layer);
    for (int i = 1; same && i <= MaxCfn; ++i)
        same = wanted[i] ? LayerMembers[i].Holds(Image[i + 2]) : LayerMembers[i].bitmap == nullptr;
    if (same) return;
    // A layer never made that gets no member stays unmade: it reads as cleared once it is used.
    if (!layer.Made() && std::none_of(wanted.begin(), wanted.end(), [](bool w) { return w; })) {
        layer.Clear(TColor(BackColor));
        LayerMembers.fill(TLayerMember{});
        LayerInk = TInkRecord{};
        return;
    }
    ClearLayer(layer, LayerInk);
    TCanvas& c = layer.Canvas();
    c.CopyMode = LayerRop;
    bool known = white;
    TRect ink;
    for (int i = 1; i <= MaxCfn; ++i) {
        LayerMembers[i] = TLayerMember{};
        if (!wanted[i]) continue;
        AddMember(c, Image[i + 2], i, known, ink);
    }
    LayerInk = known ? Measured(layer, ink) : TInkRecord{};
}

} // namespace

bool CfnDefined(int i) {
    const TEquationFunction& f = CfnFunctions[i];
    return !f.equation.TextType.isEmpty() && f.Colorno != 0xFFFFFF;
}

bool CfnVisible(int i) {
    return CfnDefined(i) && CfnFunctions[i].visible;
}

bool CfnOn() {
    for (int i = 1; i <= MaxCfn; ++i)
        if (CfnVisible(i)) return true;
    return false;
}

void MarkCfnRedraw() {
    for (int i = 1; i <= MaxCfn; ++i) {
        const char16_t name = static_cast<char16_t>(tk::C1 + i - 1);
        CfnRedraw[i] = IsAllChanged() || CfnRedraw[i] || InTokenSet(ChangedNames, name) ||
                       (CfnDefined(i) && !CfnDrawn[i]);
        if (CfnRedraw[i]) CfnDrawn[i] = false;
    }
}

// The last group is closed even when its condition's and-flag is still set, so that its
// conditions count.
TConditionMasks BuildConditionMasks(const TEquationFunction& cfunc, int n) {
    TConditionMasks m;
    std::uint16_t group = 0;
    std::uint16_t inequalities = 0;
    std::uint16_t bit = 1;
    for (int k = 0; k <= n; ++k) {
        group |= bit;
        if (IsInequalityToken(TrailingRelationToken(cfunc.subequations[k].ExecType)))
            inequalities |= bit;
        if (!cfunc.andflgs[k] || k == n) {
            m.DrawBit.push_back(group);
            m.curvebit.push_back(inequalities);
            group = inequalities = 0;
        }
        bit = static_cast<std::uint16_t>(bit << 1);
    }
    return m;
}

void DrawCfnGraphsubPlus(ScaleT& Scale, TCanvas& GCanvas, TCanvas& Acanvas, Tcfnimage& subcfnimage,
                         const TEquationFunction& cfunc, bool AImageOn, bool AimageOnly,
                         bool printoutQ) {
    const LargestViewCut cut(Scale);
    CfnPlotPixels.Reset(Scale.x.VHigh, Scale.y.VHigh);
    const int n = std::min(static_cast<int>(cfunc.subequations.size()), 16) - 1;
    if (n < 0) return;
    const bool onlyone = n == 0 || CfnBorderStyle(cfunc) < 3;
    {
        const RelationPointScope point(cfunc);
        for (int k = 0; k <= n; ++k) {
            if (IsDrawCancelled(true)) break;
            DrawCfnGraphsub(Scale, GCanvas, Acanvas, cfunc, cfunc.subequations[k], AImageOn,
                            AimageOnly, CfnPlotPixels, static_cast<std::uint16_t>(1u << k),
                            onlyone);
        }
    }
    // A single equation has no region.
    if (IsDrawCancelled(false) ||
        (n == 0 && TrailingRelationToken(cfunc.subequations[0].ExecType) == tk::Eq))
        return;
    const TConditionMasks masks = BuildConditionMasks(cfunc, n);
    DrawCfnRegion(GCanvas, Acanvas, subcfnimage, cfunc, masks.DrawBit, masks.curvebit, AImageOn,
                  AimageOnly, printoutQ, CfnPlotPixels);
    if (onlyone) return;
    const RelationPointScope point(cfunc);
    for (int k = 0; k <= n; ++k) {
        if (IsDrawCancelled(true)) break;
        DrawCfnGraphsub(Scale, GCanvas, Acanvas, cfunc, cfunc.subequations[k], AImageOn, AimageOnly,
                        CfnPlotPixels, 0, false, false);
    }
}

void DrawCfnGraph(ScaleT& Scale, TLImage& Image, TCanvas& Acanvas, bool AImageOn) {
    const bool on = CfnOn();
    const bool white = WhiteKeepsLayer();
    TCfnFlags wanted;
    wanted.fill(false);
    LooseCache.fill(false);
    LooseOwner = &Image[2];
    for (int i = 1; on && i <= MaxCfn; ++i) {
        const TEquationFunction& cfunc = CfnFunctions[i];
        const bool recorded = CfnDefined(i) && (AImageOn || (CanAImg && cfunc.AImage));
        AImgCfnColors[i] = recorded ? cfunc.Colorno : 0xFFFFFF;
        if (!CfnVisible(i)) continue;
        TBitmap& cache = Image[i + 2];
        if (CfnRedraw[i]) {
            ClearLayer(cache, CfnInk[i]);
            // The cache is blank now: its ink can only lie where the drawing paints.
            TRasterCanvas& drawn = cache.Canvas();
            drawn.ResetPainted();
            DrawCfnGraphsubPlus(Scale, cache.Canvas(), Acanvas, CfnImage[i], cfunc, AImageOn, false,
                                false);
            CfnDrawn[i] = !IsDrawCancelled(false);
            RestoreCurvePen(cache.Canvas());
            RestoreCurvePen(Acanvas);
            CfnInk[i] =
                white ? Measured(cache, cache.InkBounds(TColor(BackColor), drawn.PaintedBounds()))
                      : TInkRecord{};
        }
        // A cache drawn now stays out of layer 2, which then still holds the unchanged ones.
        (white && CfnRedraw[i] ? LooseCache[i] : wanted[i]) = true;
    }
    BuildRelationLayer(Image, wanted);
}

void CombineRelationLayer(TCanvas& target, const TLImage& Image) {
    const TBitmap& layer = Image[2];
    CombineLayer(target, layer, LayerInk);
    if (LooseOwner != &layer) return;
    for (int i = 1; i <= MaxCfn; ++i)
        if (LooseCache[i]) CombineLayer(target, Image[i + 2], CfnInk[i]);
}

const TBitmap& CompleteRelationLayer(TLImage& Image) {
    TBitmap& layer = Image[2];
    if (LooseOwner != &layer) return layer;
    TCanvas& c = layer.Canvas();
    c.CopyMode = LayerRop;
    bool known = WhiteKeepsLayer() && LayerInk.Holds(layer);
    TRect ink = LayerInk.ink;
    bool folded = false;
    for (int i = 1; i <= MaxCfn; ++i) {
        if (!LooseCache[i]) continue;
        AddMember(c, Image[i + 2], i, known, ink);
        LooseCache[i] = false;
        folded = true;
    }
    if (folded) LayerInk = known ? Measured(layer, ink) : TInkRecord{};
    return layer;
}
