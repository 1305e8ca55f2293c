#include "script/script_services.h"

#include "core/notes_services.h"
#include "script/macro_compile.h"
#include "script/macro_interpreter.h"

void InstallScriptServices() {
    Notes().NotesReloaded = CompileDocumentScripts;
    Notes().RunMacroSub = RunMacroSub;
}
