// Loci: the trace steps of moving points, and the curves of the curve-type point slots (polar
// and parametric curves, point sequences).
#pragma once

#include "core/point_records.h"

class ScaleT;
class TCanvas;

// Joins each moving point's position Previous to its position Current with a trace step in the
// after-image shade, on Acanvas and, unless AimageOnly, on GCanvas. Only points whose trace
// width is set and that moved by a parameter step leave one.
void DrawLocus(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, const TPntValue& Previous,
               const TPntValue& Current, bool AimageOnly);
// Re-samples into S.LocusValue the curve-type slots whose names changed and, when rewriteonly
// (the view changed and no value did), those that depend on the view.
void getLocusValue(ScaleT& S, bool rewriteonly, bool AimageOnly);
// Draws the sampled curves, with their fills and the marks of point sequences, on GCanvas
// unless AimageOnly, and those that leave after-images (all of them with AImageOn) on Acanvas;
// fills the after-image colour lists of the point slots.
void DrawLocusEquation(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, bool AImageOn,
                       bool AimageOnly);
