// The region raster of one relation: word [i, j] covers the 4 x 4 pixel block of columns
// 4i..4i+3 and rows 4j..4j+3, one bit per pixel. Row 401 holds flags, not pixels.
// About 500 KB each, so the words live on the heap.
#pragma once

#include "core/bounded_array.h"
#include "core/heap_array.h"

#include <cstdint>

using Tcfnimage = HeapArray<BoundedArray<std::uint16_t, 0, 401>, 0, 625>;

// Word [0, 401]: 1 when the image describes the relation as it is drawn now.
inline std::uint16_t& RegionImageValid(Tcfnimage& Image) { return Image[0][401]; }
// Word [1, 401]: non-zero when some pixel lies inside the region.
inline std::uint16_t& RegionImageInside(Tcfnimage& Image) { return Image[1][401]; }
