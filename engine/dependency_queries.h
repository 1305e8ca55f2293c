// Which names a formula depends on, directly or through the functions, points and parameter
// definitions it refers to, and the refusal of edits that would close a cycle of references.
#pragma once

#include "core/bounded_array.h"
#include "core/formula_records.h"
#include "core/point_records.h"

// Per point 0..22: -1 not yet known, 1 uses the point being placed, 0 does not (filled by the
// column evaluator).
extern BoundedArray<int, 0, 22> PointDependencyCache;
void ResetPointDependencyCache();

// Does F use Token? A variable bound by Sum, Product or Intgr (and x inside solv) is not a use.
bool FunctionUsesToken(char16_t Token, const TTarvikfunction& F);
// FunctionUsesToken on px, Py, Pr and the curve parameter's bounds (pV is not examined).
bool PointFunctionUsesToken(char16_t Token, const TPointFunction& P);
// Does relation CurveNo (1..9) use Token, by the token strings as typed (through y1..y20 and
// C1..C9, not through parameter definitions)?
bool CurveUsesToken(char16_t Token, int CurveNo);

// True means refuse: storing F (already put in its table slot by the caller) closes a cycle of
// references, or may close one and the user did not choose to ignore it.
bool CheckCircularReference(const TTarvikfunction& F);
