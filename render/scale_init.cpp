#include "platform/module_trace.h"
#include "render/module_init.h"

void InitScale() {
    NoteModuleInit("Scale");
}
