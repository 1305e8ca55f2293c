// Drawing the relations C1..C9: each visible relation into its own cache layer (3..11), only
// the relations marked for redrawing recomputed, and the caches combined through layer 2.
#pragma once

#include "core/bounded_array.h"
#include "core/formula_records.h"
#include "core/layer_images.h"
#include "core/relation_image.h"
#include "platform/canvas.h"

#include <cstdint>
#include <vector>

class ScaleT;

// Relation Ci was drawn completely into its cache since it was last marked for redrawing.
extern BoundedArray<bool, 1, 9> CfnDrawn;

// Ci has a formula text and a colour other than $FFFFFF.
bool CfnDefined(int i);
// CfnDefined(i) and shown.
bool CfnVisible(int i);
// Some relation is visible.
bool CfnOn();

// Marks for redrawing every relation whose name changed, everything when all changed, and every
// defined relation not drawn completely since its last invalidation; a marked relation loses
// its drawn mark. The redraw calls it before DrawCfnGraph.
void MarkCfnRedraw();

// The and/or structure of a relation's conditions 0..n as bit masks (bit k for condition k):
// per and-group the mask of all its conditions (DrawBit) and of its inequalities (curvebit).
struct TConditionMasks {
    std::vector<std::uint16_t> DrawBit;
    std::vector<std::uint16_t> curvebit;
};
TConditionMasks BuildConditionMasks(const TEquationFunction& cfunc, int n);

// All passes of one relation on GCanvas (and Acanvas when recorded): the curves of its
// conditions, its region hatched and, on the screen, recorded in subcfnimage (printoutQ:
// vector hatch, subcfnimage left alone), and with several conditions and a bounding border
// style the parts of the curves that bound the region. The pixel marks of its inequalities
// are kept in one buffer reused by every relation.
void DrawCfnGraphsubPlus(ScaleT& Scale, TCanvas& GCanvas, TCanvas& Acanvas,
                         Tcfnimage& subcfnimage, const TEquationFunction& cfunc, bool AImageOn,
                         bool AimageOnly, bool printoutQ);

// Redraws the marked visible relations into their cache layers (layer i + 2 for Ci, cleared to
// the background first) and brings layer 2 up to date. Combining with SRCAND on white, layer 2
// holds the visible caches not redrawn now (kept from the last redraw while they and it are
// unchanged) and the caches just redrawn are left loose, to be combined after it; otherwise
// layer 2 holds every visible cache. A relation whose drawing was cancelled is left blank and
// not marked drawn, so the next redraw computes it again. Sets the relations' entries of the
// after-image colour list.
void DrawCfnGraph(ScaleT& Scale, TLImage& Image, TCanvas& Acanvas, bool AImageOn);
// Draws all relations onto target with target's copy mode: layer 2, then the loose caches; where
// the combination leaves white alone, each only within the rectangle it inked.
void CombineRelationLayer(TCanvas& target, const TLImage& Image);
// Layer 2 with every visible relation: the loose caches are combined into it first.
const TBitmap& CompleteRelationLayer(TLImage& Image);
