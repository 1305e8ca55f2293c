/*
 * Reports the picture formats module's start-up to the module trace.
 */
#include "platform/module_init.h"
#include "platform/module_trace.h"

void InitPictureFormats() {
    NoteModuleInit("PictureFormats");
}
