/*
 * Module start-up: logs the init, loads the drag-copy cursor and forgets the screen fit.
 */
#include "datapanel/module_init.h"
#include "datapanel/project_file.h"
#include "platform/cursors.h"
#include "platform/module_trace.h"

void InitUnit1() {
    NoteModuleInit("Unit1");
    LoadDragCopyCursor();
    ForgetScreenFit();
}
