// The explicit functions y1..y20: sampled per pixel column and drawn as curves.
#pragma once

#include "core/curve_samples.h"

class ScaleT;
class TCanvas;
struct TEquationFunction;
struct TTarvikfunction;

// Re-samples the explicit functions whose names changed into S.YfxValue and sharpens the ends
// of every domain interval of the shown ones.
void GetYfxvalue(ScaleT& S);
// Moves the sample of the column nearest to each domain edge of LineDAta (the samples of func
// at the pixel columns) onto the edge itself, found by bisection on func.
void YfxHosei(ScaleT& S, const TTarvikfunction& func, TAValue& LineDAta);
// Draws every shown explicit function on GCanvas, and those that leave after-images (all of
// them with AImageOn) on Acanvas; AimageOnly draws only what goes to Acanvas.
void DrawYfxGraph(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, bool AImageOn, bool AimageOnly);
// Draws one curve from its samples and continuity flags with the pens already set on both
// canvases: lines where the curve is continuous, the pen lifted across breaks and jumps, dots
// for isolated samples (or for every sample in dots mode).
void DrawYfxCurve(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, bool AImageOn, bool AimageOnly,
                  const TEquationFunction& Equation, const TAValue& Values,
                  const TAContinue& Continue);
