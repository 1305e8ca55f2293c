// Plane-geometry kernels on extended reals, shared by the value library, the arcs and the
// connected figures. A kernel returns false when the configuration is degenerate or a coordinate
// of its result is not finite; its out parameters are then unspecified.
#pragma once

#include "core/numeric.h"
#include "core/plane_types.h"
#include "core/tvalue.h"

// The angle of the vector (x, y) in radians: in (-pi, pi], or in [0, 2pi) when AreaMode is 1.
// NaN when an argument is not finite.
Extended AngleOf(Extended x, Extended y);

// The line through A and B as a*x + b*y = c. False unless A and B are defined pairs that do not
// coincide (a and b both near zero).
bool LineCoefficients(const TValue& A, const TValue& B, Extended& a, Extended& b, Extended& c);
bool LineCoefficientsE(const TpointE& A, const TpointE& B, Extended& a, Extended& b, Extended& c);

// Intersection of line AB with line CD; false for coincident defining points or parallel lines.
bool IntersectLines(const TpointE& A, const TpointE& B, const TpointE& C, const TpointE& D,
                    TpointE& r);

// Foot of the perpendicular from A to line BC.
bool PerpendicularFoot(const TpointE& A, const TpointE& B, const TpointE& C, TpointE& r);

// Intersection of line PQ with the circle (C, |rad|); the sign of rad chooses the point ahead of
// or behind the foot of the perpendicular from C, in the direction from P to Q.
bool IntersectLineCircle(const TpointE& P, const TpointE& Q, const TpointE& C, Extended rad,
                         TpointE& r);

// Intersection of the circles (C1, |r1|) and (C2, |r2|); sign(r1)*sign(r2) chooses the point.
bool IntersectCircles(const TpointE& C1, Extended r1, const TpointE& C2, Extended r2, TpointE& r);

// P turned counter-clockwise by t radians about A.
TpointE RotatePoint(const TpointE& P, const TpointE& A, Extended t);

// The point where a tangent from P touches the circle (C, |rad|); the sign of rad chooses the
// side. False when P lies inside the circle or P = C.
bool TangentPoint(const TpointE& P, const TpointE& C, Extended rad, TpointE& r);

// Projection of the space point (x, y, z) seen from azimuth h and elevation v (radians, or
// degrees when KakuMode is 2), in parallel (d = 0) or from distance d. r is the undefined point
// when the projection does not exist; depth is the coordinate along the viewing direction.
void ProjectPoint(Extended x, Extended y, Extended z, Extended h, Extended v, Extended d,
                  Extended& depth, TValue& r);
