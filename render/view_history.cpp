#include "render/view_history.h"

// The view history store is not built yet; nothing is kept.
void PushAreaUndo() {}
