// Nodes and weights of the 5-point Gauss–Legendre rule on [-1, 1], used by the numerical
// integral of the formula language. Filled once by InitNumericTables.
#pragma once

#include "core/bounded_array.h"
#include "core/numeric.h"

extern BoundedArray<Extended, 1, 5> GaussNodes;   // ascending
extern BoundedArray<Extended, 1, 5> GaussWeights; // weight of the node of the same index

// Fills these and the derivative table (numeric_tables.h).
void InitNumericTables();
