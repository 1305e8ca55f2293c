// The layer bitmaps of the graph: 0 the composed picture, 1 after-images, 2 relations, 3..11 one
// cache per relation. The graph window sizes them to the drawing area.
#pragma once

#include "core/bounded_array.h"
#include "platform/bitmap.h"

constexpr int LastLayer = 11;

using TLImage = BoundedArray<TBitmap, 0, LastLayer>;

extern TLImage LImage;
