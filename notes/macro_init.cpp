/*
 * Starts the macro module: notes its init, clears the running and wave flags, then installs the
 * script services.
 */
#include "notes/macro_state.h"
#include "notes/module_init.h"
#include "notes/script_services.h"
#include "platform/module_trace.h"

void InitMacro() {
    NoteModuleInit("Macro");
    MacroRunning = false;
    WaveOpen = false;
    InstallScriptServices();
}
