// The store routines and the graph window's mode as the dialogs call them. The defaults reach
// the data panel's routines and the graph window; tests put recording fakes in.
#pragma once

#include "core/formula_records.h"
#include "core/graph_mode.h"

#include <functional>

struct DialogStoreServices {
    std::function<void(int, const TTarvikfunction&)> SetUsrData;
    std::function<void(int, const TEquationFunction&)> SetYfxData;
    std::function<void(int, const TEquationFunction&)> SetCfnData;
    std::function<void(TGraphMode)> SetMode;
};

// The table in use; ResetDialogStore puts the defaults back.
DialogStoreServices& DialogStore();
void ResetDialogStore();
