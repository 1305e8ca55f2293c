#include "notes/script_hooks.h"

TScriptHooks& ScriptHooks() {
    static TScriptHooks hooks;
    return hooks;
}
