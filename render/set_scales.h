// The layered redraw of a view after its window changed.
#pragma once

#include "coords/scale.h"

void SetScales(ScaleT& scale, const TLImage& Image);
