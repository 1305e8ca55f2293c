#include "render/redraw.h"

#include "core/graph_window_services.h"
#include "render/scale.h"

bool GraphDrawing = false;
bool BPntDrawing = false;

// The layered drawing is not built yet: the view change is left in the change record and the
// graph window shows its layer 0 again.
void ScaleT::SetScales(const TLImage&) {
    GraphAreaForm().Repaint();
}
