// Loci: the trace steps of moving points, and the curves of the curve-type point slots (polar
// and parametric curves, point sequences).
#pragma once

#include "core/point_records.h"

class ScaleT;
class TCanvas;

// Joins each moving point's position Previous to its position Current with a trace step.
void DrawLocus(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, const TPntValue& Previous,
               const TPntValue& Current, bool AImageOn);
// Re-samples the curve-type slots whose inputs changed into S.LocusValue; rewriteonly when the
// view changed and no value did.
void getLocusValue(ScaleT& S, bool rewriteonly, bool AimageOnly);
// Draws the sampled curves on GCanvas, and those that leave after-images on Acanvas.
void DrawLocusEquation(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, bool AImageOn,
                       bool AimageOnly);
