/*
 * Resets the script running and wave flags and installs the script document services.
 */
#include "script/module_init.h"
#include "platform/module_trace.h"
#include "script/macro_state.h"
#include "script/script_services.h"

void InitMacro() {
    NoteModuleInit("Macro");
    MacroRunning = false;
    WaveOpen = false;
    InstallScriptServices();
}
