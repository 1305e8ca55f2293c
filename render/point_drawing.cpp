#include "render/point_drawing.h"

// The point and figure drawer is not built yet: points are computed but not drawn.
void DrawPntGraph(ScaleT&, TCanvas&, TCanvas&, const TPntValue&, bool, bool) {}

void DrawPntGraph2(ScaleT&, TCanvas&) {}
