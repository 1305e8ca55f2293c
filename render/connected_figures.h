// The connected figures (segments, polygons and the other figures built on points).
#pragma once

#include "core/point_records.h"

class ScaleT;
class TCanvas;

// The figures take the new point values.
void SegmentsSetPvalue(const TPntValue& Values);
// Draws every shown connected figure on GCanvas, and those that leave after-images (all of them
// with AImageOn) on Acanvas; AimageOnly draws only what goes to Acanvas.
void SegmentsShowAll(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, bool AImageOn, bool AimageOnly);
