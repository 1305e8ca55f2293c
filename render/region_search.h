// The search that keeps a point on a relation's region: the nearest marked pixel of the
// relation's region image when it is current, otherwise probes of the relation itself.
#pragma once

#include "coords/scale.h"
#include "core/formula_records.h"
#include "core/numeric.h"
#include "core/tvalue.h"

// A point (dimension 2) of relation cno's region near the world position (px, py), or an
// undefined value; cfunc is the relation's equation, pno the point being placed. The position
// itself when cfunc is hidden.
TValue searchPos(ScaleT& S, int cno, int pno, const TTarvikfunction& cfunc, Extended px,
                 Extended py);
