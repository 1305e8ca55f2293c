#include "render/relation_drawing.h"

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
#include "render/relation_scan.h"
#include "coords/scale.h"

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
TInkRecord LayerInk; // layer 2 as last built from the caches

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

void DrawCfnGraphsubPlus(ScaleT& Scale, TCanvas& GCanvas, TCanvas& Acanvas,
                         Tcfnimage& subcfnimage, const TEquationFunction& cfunc, bool AImageOn,
                         bool AimageOnly, bool printoutQ) {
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
        DrawCfnGraphsub(Scale, GCanvas, Acanvas, cfunc, cfunc.subequations[k], AImageOn,
                        AimageOnly, CfnPlotPixels, 0, false, false);
    }
}

void DrawCfnGraph(ScaleT& Scale, TLImage& Image, TCanvas& Acanvas, bool AImageOn) {
    if (!CfnOn()) return;
    TCanvas& layer2 = Image[2].Canvas();
    layer2.CopyMode = LayerRop;
    bool layerKnown = true;
    TRect layerInk;
    for (int i = 1; i <= MaxCfn; ++i) {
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
            DrawCfnGraphsubPlus(Scale, cache.Canvas(), Acanvas, CfnImage[i], cfunc, AImageOn,
                                false, false);
            CfnDrawn[i] = !IsDrawCancelled(false);
            RestoreCurvePen(cache.Canvas());
            RestoreCurvePen(Acanvas);
            CfnInk[i] = WhiteKeepsLayer() ? Measured(cache, cache.InkBounds(TColor(BackColor),
                                                                            drawn.PaintedBounds()))
                                          : TInkRecord{};
        }
        layerKnown = layerKnown && CfnInk[i].Holds(cache);
        layerInk = UnionRects(layerInk, CfnInk[i].ink);
        CombineLayer(layer2, cache, CfnInk[i]);
    }
    // Layer 2 was cleared by the caller: its ink is the caches' ink.
    LayerInk = layerKnown ? Measured(Image[2], layerInk) : TInkRecord{};
}

void ClearRelationLayer(TBitmap& layer2) {
    ClearLayer(layer2, LayerInk);
}

void CombineRelationLayer(TCanvas& target, const TBitmap& layer2) {
    CombineLayer(target, layer2, LayerInk);
}
