// Drawing the relations C1..C9: each visible relation into its own cache layer (3..11), only
// the relations marked for redrawing recomputed, and all caches combined onto layer 2.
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
// the background first) and draws every visible cache onto layer 2, which the caller cleared.
// A relation whose drawing was cancelled is left blank and not marked drawn, so the next redraw
// computes it again. Sets the relations' entries of the after-image colour list.
void DrawCfnGraph(ScaleT& Scale, TLImage& Image, TCanvas& Acanvas, bool AImageOn);
// Clears layer 2 to the background before DrawCfnGraph builds it again; where it was last built
// by DrawCfnGraph on a white background, only the rectangle its relations inked is cleared.
void ClearRelationLayer(TBitmap& layer2);
// Draws layer 2 onto target with target's copy mode; where layer 2 was last built by
// DrawCfnGraph and the combination leaves white alone, only the rectangle its relations inked.
void CombineRelationLayer(TCanvas& target, const TBitmap& layer2);
