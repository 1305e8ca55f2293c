// The background picture under the graph and the free-hand strokes over it, the last layer-0
// stages of the redraw.
#pragma once

#include "core/layer_images.h"
#include "platform/canvas_types.h"

#include <optional>

class ScaleT;

// Where a picture of pw x ph pixels goes in S's view: centred at its own size, or stretched by
// BGMode (1 fit the width, 2 fit the height, any other value fill the view) when Stretch.
// Nothing for a picture without pixels.
std::optional<TRect> BackgroundRect(const ScaleT& S, int pw, int ph, bool Stretch, int Mode);

// Lays the background picture under the graph on layer 0 (white of the graph is transparent),
// then draws the free-hand strokes on top.
void SetBackGround(ScaleT& S, TLImage& Image);
