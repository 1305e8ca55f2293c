// Point evaluation: the 22 point definitions turned into numbers before the figures are drawn,
// points kept on relations placed in dependency order, and the parameters defined by formulas
// refreshed around them.
#pragma once

#include "coords/scale.h"

#include <string>

// Recomputes S.Pntvalue and S.pntAValue for all 22 slots, refreshes the parameters defined by
// formulas, and rewrites the coordinate texts of the points placed on relations.
void GetPntValue(ScaleT& S);

// Whether a relation's compiled code describes a region (an inequality, or conditions joined
// by and/or): a point is kept on a region by searching it, on an equation by the curve hit tests.
bool IsRegionRelation(std::u16string t);
