// The one redraw of the graph: the after-image layer, the axes, the graphs, the overlays, the
// stickers, the background and the free-hand strokes composed on layer 0, then the repaint.
#pragma once

#include "core/layer_images.h"

class ScaleT;

void SetScales(ScaleT& S, TLImage& Image);
// Stages of SetScales, also run by the script's display commands.
// Stamps the after-image traces on layer 1, rebuilds it when asked, and starts layer 0 from it
// with the axes on top.
void SetAimage(ScaleT& S, TLImage& Image);
// Draws the graphs onto layer 0, the relations of layer 2 over them, and the hollow points last.
void SetFGraph(ScaleT& S, TLImage& Image);
