/*
 * Records the SegProp module's start-up and marks its property dialog closed.
 */
#include "core/dialog_services.h"
#include "dialogs/module_init.h"
#include "platform/module_trace.h"

void InitSegProp() {
    NoteModuleInit("SegProp");
    Dialogs().SegPropertyOpen = false;
}
