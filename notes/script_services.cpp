/*
 * Points the notes services' reload and sub-run entries at the script compiler and the
 * interpreter.
 */
#include "notes/script_services.h"

#include "core/notes_services.h"
#include "notes/macro_compile.h"
#include "notes/macro_interpreter.h"

void InstallScriptServices() {
    Notes().NotesReloaded = CompileDocumentScripts;
    Notes().RunMacroSub = RunMacroSub;
}
