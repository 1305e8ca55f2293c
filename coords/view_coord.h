// Limits of output pixel coordinates and sizes at the current print magnification.
#pragma once

#include "core/numeric.h"

// The largest pixel coordinate any mapping returns: 100000 on screen, 800000 when magnified.
int ViewCoordLimit();

// A size or offset in output pixels: Round(PrintMagnification * v), saturated to the int range
// (0 for NaN) so that no caller ever converts an out-of-range value.
int ScaleByResolution(Extended v);

// v limited to -ViewCoordLimit..+ViewCoordLimit; NaN gives +ViewCoordLimit.
Extended ClampViewCoord(Extended v);

// Round(ClampViewCoord(v)).
int RoundClampViewCoord(Extended v);
