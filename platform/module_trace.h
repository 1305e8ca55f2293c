// Every module initialisation reports itself here, so start-up order can be observed in tests.
#pragma once

#include <functional>

using ModuleInitHook = std::function<void(const char* module)>;

void SetModuleInitHook(ModuleInitHook hook);
void NoteModuleInit(const char* module);
