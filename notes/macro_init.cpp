#include "notes/module_init.h"
#include "notes/script_services.h"
#include "platform/module_trace.h"

void InitMacro() {
    NoteModuleInit("Macro");
    InstallScriptServices();
}
