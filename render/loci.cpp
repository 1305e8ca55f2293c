#include "render/loci.h"

// The locus sampler and drawers are not built yet: no trace step or curve is drawn.
void DrawLocus(ScaleT&, TCanvas&, TCanvas&, const TPntValue&, const TPntValue&, bool) {}

void getLocusValue(ScaleT&, bool, bool) {}

void DrawLocusEquation(ScaleT&, TCanvas&, TCanvas&, bool, bool) {}
