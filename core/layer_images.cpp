/*
 * Storage for the layer bitmaps, default-constructed before any sizing.
 */
#include "core/layer_images.h"

TLImage LImage;
