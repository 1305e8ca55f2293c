// Hit tests of curves given as the zero set of a formula F(x, y): a 3 x 3 sample of F around a
// pixel shows a sign change where the curve passes, one linearised step from the samples gives
// the foot point, and halving the sample spacing confirms it. Used to find and keep points on
// relations, by the renderer and the graph window alike.
#pragma once

#include "coords/scale.h"
#include "core/formula_records.h"
#include "core/numeric.h"

#include <span>

// The squared pixel distance from (px, py) to the estimated foot point of F = 0, where F is
// Efnc.equation, or 1E17 when the samples at spacing nearL (PickRadius when <= 0) show no
// sign change. pxe, pye := the foot point in pixels and rx, ry in world coordinates (the
// position of (px, py) itself when none).
Extended OnfxNosub(ScaleT& S, const TEquationFunction& Efnc, Extended px, Extended py,
                   Extended& pxe, Extended& pye, Extended& rx, Extended& ry, Extended nearL);
// Refines the hit (pxe, pye) of the pointer (pxB, pyB) with ever finer samples; id := 0 when
// the steps do not shorten (the hit is not confirmed).
void OnfxNoSub2(ScaleT& S, int& id, const TEquationFunction& Efnc, Extended pxB, Extended pyB,
                Extended& pxe, Extended& pye, Extended& rx, Extended& ry, Extended nearL);
// 1-based position of the nearest confirmed curve of the list, 0 when none; rx, ry := its foot
// point, or the world position of (px, py) when none.
int OnfxNo(ScaleT& S, std::span<const TEquationFunction> Efnclist, Extended px, Extended py,
           Extended& rx, Extended& ry, Extended nearL);
// A copy of the relation whose equation is `code` (the relation's equation or equationP, both
// compiled as "(L - (R) rel 0) - 1") reduced to F = L - (R) - 0; false when code is empty.
bool CurveOfRelation(const TEquationFunction& cfunc, const TTarvikfunction& code,
                     TEquationFunction& curve);
// A point of the relation's curve, first near the pixel (px, py), then anywhere on five circles
// around the centre of the view; rx, ry := that point (after a failed search the world position
// of the last sample tried).
bool OnCfnNo3(ScaleT& S, const TEquationFunction& cfunc, Extended px, Extended py, Extended& rx,
              Extended& ry);
// OnCfnNo3 from the computed position of the relation's bound point (the view's centre when
// it is undefined); false without a search when no point slot is bound.
bool Setcfnpos(ScaleT& S, const TEquationFunction& cfunc, Extended& rx, Extended& ry);
