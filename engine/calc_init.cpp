#include "engine/module_init.h"
#include "platform/module_trace.h"

void InitCalc() {
    NoteModuleInit("Calc");
}
