// A point's position written into its coordinate formulas, as a drag leaves it and as a point
// bound to a relation follows the relation onto its new curve.
#pragma once

#include "core/formula_records.h"
#include "core/point_records.h"
#include "core/tvalue.h"

class ScaleSubT;

// F's text becomes `value` as number text with the axis's decimals, formatted as a point's
// coordinate.
void SetNumberText(TTarvikfunction& F, const ScaleSubT& axis, Extended value);

// Fills pfun with point `no` moved to the world position pos (x in value, y in Ivalue): the
// coordinates that can be dragged take the position's number texts, and the point's texts are
// compiled again.
void SetPntfunction(int no, const TValue& pos, TPointFunction& pfun);
