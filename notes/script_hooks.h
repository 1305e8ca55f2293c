// What the script compiler calls in the data panel: the script buttons, which the panel fills in
// while it has them. Until then the entry does nothing, and tests put counting fakes in.
#pragma once

#include <functional>

struct TScriptHooks {
    // Makes one script button per compiled sub (caption its name, shown when visible).
    std::function<void()> SetSBScript = [] {};
};

TScriptHooks& ScriptHooks();
