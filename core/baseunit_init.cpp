#include "core/module_init.h"
#include "platform/module_trace.h"

void InitBaseUnit() {
    NoteModuleInit("BaseUnit");
}
