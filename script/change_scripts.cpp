/*
 * Starts compiled script subs from MacroCommands in index order: those whose onparamtable holds a
 * token in ChangedNames, or those flagged OnmouseupExec. Both kinds are held back while MacroDepth
 * is above 0, so a running sub's own changes start no further subs. They are also held back during
 * a document reload.
 */
#include "script/change_scripts.h"

#include "core/data_panel_services.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "render/change_tracking.h"
#include "script/macro_interpreter.h"

namespace {

bool ScriptsMayFire() {
    return MacroDepth == 0 && !MainConsole().DocReloading;
}

bool WatchesChangedName(const TMacroCommandsub& sub) {
    for (const QChar c : sub.onparamtable)
        if (InTokenSet(ChangedNames, c.unicode())) return true;
    return false;
}

} // namespace

void FireChangeMacros() {
    if (!ScriptsMayFire()) return;
    for (int i = 0; i < MacroCommands.count(); ++i)
        if (MacroCommands.block[i] && WatchesChangedName(*MacroCommands.block[i]))
            RunMacroSub(i);
}

void FireMouseUpMacros() {
    if (!ScriptsMayFire()) return;
    for (int i = 0; i < MacroCommands.count(); ++i)
        if (MacroCommands.block[i] && MacroCommands.block[i]->OnmouseupExec) RunMacroSub(i);
}
