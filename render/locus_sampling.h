// The sampling of the curve-type point slots (polar and parametric curves, point sequences):
// the curve parameter runs from its lower bound in fixed steps, and then takes its upper bound;
// each value gives one sample of the slot's locus.
#pragma once

#include "core/locus_records.h"
#include "core/numeric.h"
#include "core/point_records.h"

#include <cstdint>

class ScaleT;

// The most samples one locus holds.
inline constexpr int MaxLocusPoints = 5000;

// Empties L and samples slot i's curve into it: all parameter values of a chunk at once through
// the column evaluator, or, when Pointwise, one value at a time through the scalar evaluator.
// Also stores the evaluated bounds in S.Pntvalue[i]. The curve stays empty when a bound is
// undefined, the bounds are not in order, the step is not positive or the curve parameter is not
// one of the parameters a..k.
void SampleLocus(ScaleT& S, int i, bool Pointwise);

// The curve uses path, Intgr, solv, Sum or Product: the column evaluator would read their
// bounds and counts from the first parameter value only, so it is sampled value by value.
bool NeedsPointwiseSampling(const TPointFunction& P);

// Adds the sample at (x, y), defined or not, at parameter t with the continuity flags of the
// step that reaches it; a sample offered to a full locus is dropped.
void AppendLocusPoint(Tlocus& L, Extended x, Extended y, bool Effective, std::int32_t Flags,
                      Extended t);
