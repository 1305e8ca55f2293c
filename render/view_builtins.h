// The formula language's built-ins that report the view of MainScale.
#pragma once

#include "core/tvalue.h"

// area(k): x.Low, y.Low, x.High, y.High for k rounded to 0, 1, 2, 3; undefined for any other
// number, EmptyValue(0) when k is not a real.
TValue CalcArea(const TValue& k);
// areasize(k): the view's width (0) and height (1) in pixels, likewise.
TValue CalcAreaSize(const TValue& k);
