// Drawing of the points and basic figures: point marks, circles, horizontal and vertical lines.
#pragma once

#include "core/point_records.h"

class ScaleT;
class TCanvas;

// Draws the 22 point slots of Values on GCanvas, and those that leave after-images (all of them
// with AImageOn) on Acanvas; AimageOnly draws only what goes to Acanvas.
void DrawPntGraph(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, const TPntValue& Values,
                  bool AImageOn, bool AimageOnly);
// Paints the hollow point marks of S.Pntvalue in copy mode over the composed picture.
void DrawPntGraph2(ScaleT& S, TCanvas& GCanvas);
