// The core of the redraw: recompute what changed and draw functions, points, figures, loci and
// relations.
#pragma once

#include "core/layer_images.h"

class ScaleT;

// Draws the graph of S onto layer 0 (through GraphMetafile) and the relations onto layers 2..11;
// what leaves after-images is recorded in AImageMetafile. AimageOnly draws only that. A call
// while another runs returns at once unless a script runs.
void DrawGraph(ScaleT& S, TLImage& Image, bool AimageOnly);
