/*
 * Builds the five-point Gauss–Legendre tables from closed forms in √70 and fills the derivative
 * table first. The nodes are ±√((35±2√70)/63) and 0, so the outer node ≈ 0.9062 and the inner node
 * ≈ 0.5385. Their weights are ≈ 0.2369 and ≈ 0.4786, and the five weights sum to 2.
 */
#include "engine/gauss_tables.h"

#include "engine/numeric_tables.h"

#include <cmath>
#include <cstdint>
#include <cstring>

BoundedArray<Extended, 1, 5> GaussNodes;
BoundedArray<Extended, 1, 5> GaussWeights;

namespace {

// 128/225 as the fixed 80-bit pattern (exponent 16382, mantissa 91A2B3C4D5E6F809), so the
// middle weight does not depend on the rounding of a division.
Extended MiddleWeight() {
    // The mantissa fills the first eight bytes and the exponent the two after them, the 80-bit
    // layout that Extended is read back as.
    const std::uint64_t mantissa = 0x91A2B3C4D5E6F809ULL;
    const std::uint16_t exponent = 16382;
    unsigned char bytes[sizeof(Extended)] = {};
    std::memcpy(bytes, &mantissa, sizeof mantissa);
    std::memcpy(bytes + sizeof mantissa, &exponent, sizeof exponent);
    Extended w;
    std::memcpy(&w, bytes, sizeof w);
    return w;
}

} // namespace

void InitNumericTables() {
    InitDerivativeTable();
    const Extended s70 = std::sqrt(70.0L);
    const Extended outer = std::sqrt((35 + 2 * s70) / 63);
    const Extended inner = std::sqrt((35 - 2 * s70) / 63);
    GaussNodes[1] = -outer;
    GaussNodes[2] = -inner;
    GaussNodes[3] = 0;
    GaussNodes[4] = inner;
    GaussNodes[5] = outer;
    // The outer nodes take the smaller weight, (322−13√70)/900.
    const Extended wOuter = (322 - 13 * s70) / 900;
    const Extended wInner = (322 + 13 * s70) / 900;
    GaussWeights[1] = wOuter;
    GaussWeights[2] = wInner;
    GaussWeights[3] = MiddleWeight();
    GaussWeights[4] = wInner;
    GaussWeights[5] = wOuter;
}
