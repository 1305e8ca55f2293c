// Drawing of the connected figures (segments, polygons and the other figures built on points)
// into the graph layer and the after-image layer.
#pragma once

#include "core/point_records.h"

class ScaleT;
class TCanvas;
class TSegments;

// The figures take the new point values.
void SegmentsSetPvalue(const TPntValue& Values);
// Draws figure ItemNo of Figures: NowOn in its own colours, otherwise as an after-image (its
// label too when it records one); draggableview draws the light, wide band under a draggable
// figure instead, without label.
void SegmentShow(ScaleT& S, const TSegments& Figures, TCanvas& Canvas, int ItemNo, bool NowOn,
                 bool AImageOn, bool draggableview);
// Draws every connected figure on GCanvas, and those that leave after-images (all of them
// with AImageOn) on Acanvas, recording their colours in the after-image lists; AimageOnly
// draws only what goes to Acanvas.
void SegmentsShowAll(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, bool AImageOn, bool AimageOnly);
// The after-image replay: the figures of Figures that leave after-images, drawn from its point
// values into Acanvas.
void SegmentsBShowAll(ScaleT& S, const TSegments& Figures, TCanvas& Acanvas);
