#include "render/set_scales.h"

#include "core/graph_window_services.h"

// The layered drawing is not built yet: the view change is left in the change record and the
// graph window shows its layer 0 again.
void SetScales(ScaleT&, const TLImage&) {
    GraphAreaForm().Repaint();
}
