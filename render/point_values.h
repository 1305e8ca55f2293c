// Point evaluation: the 22 point definitions turned into numbers before the figures are drawn,
// points kept on relations placed in dependency order, and the parameters defined by formulas
// refreshed around them.
#pragma once

#include "coords/scale.h"

// Recomputes S.Pntvalue and S.pntAValue for all 22 slots, refreshes the parameters defined by
// formulas, and rewrites the coordinate texts of the points placed on relations.
void GetPntValue(ScaleT& S);
