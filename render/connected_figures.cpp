#include "render/connected_figures.h"

// The connected figures are not built yet: nothing is kept or drawn.
void SegmentsSetPvalue(const TPntValue&) {}

void SegmentsShowAll(ScaleT&, TCanvas&, TCanvas&, bool, bool) {}
