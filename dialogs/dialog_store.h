// The graph window's mode as the dialogs set it after storing what they edited. The default
// reaches the graph window's tool buttons; tests put a recording fake in.
#pragma once

#include "core/graph_mode.h"

#include <functional>

struct DialogStoreServices {
    std::function<void(TGraphMode)> SetMode;
};

// The table in use; ResetDialogStore puts the defaults back.
DialogStoreServices& DialogStore();
void ResetDialogStore();
