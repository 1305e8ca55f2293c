/*
 * Hands each module name given to NoteModuleInit to the hook set, or drops it when there is none.
 */
#include "platform/module_trace.h"

#include <utility>

namespace {
ModuleInitHook& Hook() {
    static ModuleInitHook hook;
    return hook;
}
} // namespace

void SetModuleInitHook(ModuleInitHook hook) {
    Hook() = std::move(hook);
}

void NoteModuleInit(const char* module) {
    if (Hook()) Hook()(module);
}
