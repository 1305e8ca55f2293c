#include "render/value_lines.h"

// The value and interval overlays are not built yet: nothing is laid over the graph.
void SetVIline(ScaleT&, TCanvas&, bool) {}
