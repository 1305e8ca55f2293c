// What the script compiler and interpreter call in the data panel: the script buttons and the
// parameter rows, which the panel fills in while it has them. Until then the entry does nothing, and tests put counting fakes in.
#pragma once

#include "core/numeric.h"
#include "datapanel/param_values.h"

#include <functional>

struct TScriptHooks {
    // Makes one script button per compiled sub (caption its name, shown when visible).
    std::function<void()> SetSBScript = [] {};
    // Shows the current parameter values in their rows.
    std::function<void()> ShowParameter = [] {};
    // Sets the step size of parameter id (1..14); the parameter rows show it while they exist.
    std::function<void(int id, Extended d)> SetStep = [](int id, Extended d) {
        SetParamStep(id, d);
    };
};

TScriptHooks& ScriptHooks();
