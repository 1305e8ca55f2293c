#include "script/script_services.h"

#include "core/document_notice.h"
#include "script/change_scripts.h"
#include "script/macro_compile.h"

void InstallScriptServices() {
    // Registered once, before any window, so that the scripts are compiled before the windows
    // take the notes read.
    static const TDocumentObserver scripts([](const TDocumentNotice& n) {
        if (n.change == TDocumentChange::NotesRead) CompileDocumentScripts();
        if (n.change == TDocumentChange::RedrawStarting) FireChangeMacros();
    });
}
