// Bézier curves and polygons of the formula language, and the Bézier sampling of the connected
// figures.
#pragma once

#include "core/plane_types.h"
#include "core/tvalue.h"

#include <span>

// Control points a Bézier point takes ("bezier"), and a sampled curve (FillBezierCurve).
constexpr int MaxBezierPoints = 15;
constexpr int MaxFillBezierPoints = 16;

// bezier(t, P0, ..., Pn): the point at t; the curve is extended outside [0, 1].
void ValueBezier(std::span<const TValue> args, TValue& r);
// The Bézier point of P0..Pn at t; Pn exactly at t = 1. At most MaxBezierPoints points.
bool BezierCoordinate(std::span<const TpointE> P, Extended t, TpointE& out);
// Fills curve[0..M] with the points at t = i / M, the last exactly Pn. False, with every element
// undefined, for no or more than MaxFillBezierPoints control points.
bool FillBezierCurve(std::span<TValue> curve, std::span<const TpointE> P);

// polygon(t, P1, ..., Pn): the point at t on the closed polygon, one unit of t per edge. t comes
// on its own; args holds the points in reverse order.
void ValuePolygon(TValue t, std::span<const TValue> args, TValue& r);
// areaS(P1, ..., Pn): the signed area, positive counter-clockwise.
void ValueAreaS(std::span<const TValue> args, TValue& r);
