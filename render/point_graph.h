// Points, circles and line pairs of the 22 point slots, with their drag halos and labels, into
// the graph layer and the after-image layer. Polar and parametric curves and point sequences
// appear here as the point at their parameter's value; their curves are drawn from the locus
// samples (render/loci.h).
#pragma once

#include "coords/scale.h"

class TCanvas;

// Paints every visible slot of Dpntvalue: into GCanvas unless AimageOnly, and into Acanvas in
// after-image colours the parts that leave after-images, or every part when AImageOn.
void DrawPntGraph(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, TPntValue Dpntvalue, bool AImageOn,
                  bool AimageOnly);
// Paints the hollow point marks of S.Pntvalue in copy mode over the composed picture, so that
// they stay white inside above curves and fills.
void DrawPntGraph2(ScaleT& S, TCanvas& GCanvas);
