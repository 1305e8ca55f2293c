// The constant letter tables that name the slots of the object tables, and the step table of the
// parameter step buttons.
#pragma once

#include "core/bounded_array.h"
#include "core/numeric.h"

#include <QChar>
#include <QString>

// 1..22 the point slots (22 is the origin O), then X (23) and Y (24).
extern const BoundedArray<QChar, 1, 24> PointLetters;
// x, y, a, b, c, d, m, n, p, q, s, t, u, v, @ (θ), k for Parameters[-1..14].
extern const BoundedArray<QChar, -1, 14> ParamLetters;
extern const BoundedArray<QString, 1, 8> UserFunctionNames;
// The step buttons of a parameter move to the next entry.
extern const BoundedArray<Extended, 1, 22> StepValues;

// Slot numbers of the parameters that other code names.
constexpr int ParamX = -1;
constexpr int ParamY = 0;
constexpr int ParamTheta = 13;
constexpr int OriginPoint = 22;
