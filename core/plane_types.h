// Small plane types shared by the geometry, the figures and the drawers.
#pragma once

#include "core/dyn_array.h"
#include "core/numeric.h"

#include <QPoint>

struct TpointE {
    Extended x = 0;
    Extended y = 0;
};

// A pixel polyline.
using Tpolyline = DynArray<QPoint>;
