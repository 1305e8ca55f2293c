#include "notes/module_init.h"
#include "platform/module_trace.h"

void InitMacro() {
    NoteModuleInit("Macro");
}
