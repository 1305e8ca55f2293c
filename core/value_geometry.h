// Keyword routines of the formula language for plane geometry: lengths, angles, intersections,
// perpendiculars, rotation, triangle centres, tangent points and the space projection.
// Arguments stand in reverse order of the formula (the last element is the first argument).
// Wrong kinds or counts, undefined arguments and degenerate figures give an undefined result.
#pragma once

#include "core/tvalue.h"

#include <span>

using TValueArgs = std::span<const TValue>;

void ValueLen(TValueArgs args, TValue& r);
void ValueArg(TValueArgs args, TValue& r);
void ValueDet(TValueArgs args, TValue& r);
void ValueMid(TValueArgs args, TValue& r);
void ValueIntr(TValueArgs args, TValue& r);
void ValuePerp(TValueArgs args, TValue& r);
void ValuePerpL(TValueArgs args, TValue& r);
void ValueRot(TValueArgs args, TValue& r);
void ValueCcentr(TValueArgs args, TValue& r);
void ValueIcentr(TValueArgs args, TValue& r);
void ValueEcentr(TValueArgs args, TValue& r);
void ValueHcentr(TValueArgs args, TValue& r);
void ValueGcentr(TValueArgs args, TValue& r);
void ValueCrad(TValueArgs args, TValue& r);
void ValueIrad(TValueArgs args, TValue& r);
void ValuePtan(TValueArgs args, TValue& r);
void ValueProj(TValueArgs args, TValue& r);
void ValueProjz(TValueArgs args, TValue& r);
