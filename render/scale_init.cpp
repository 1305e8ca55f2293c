/*
 * Sets up the main coordinate system at start. It creates the system if none exists, reloads the
 * stored view and both axis ratios, turns off axes and letter placement, clears the base point
 * values and parameters, and resets change tracking.
 */
#include "coords/scale.h"
#include "core/document_tables.h"
#include "platform/module_trace.h"
#include "render/after_image_ring.h"
#include "render/after_images.h"
#include "render/change_tracking.h"
#include "render/connect_renderer.h"
#include "render/module_init.h"

void InitScale() {
    NoteModuleInit("Scale");
    ConnectRenderer();
    if (!MainScale) MainScale = new ScaleT; // lives until the process ends
    MainScale->SetInit(0, true);
    MainScale->x.SetRatio();
    MainScale->y.SetRatio();
    MainScale->SetXvalue();
    MainScale->SquareQ = false;
    ClearBpntvalue(*MainScale);
    Bpnt.Init();
    MainScale->Bparameter = Parameters;
    MainScale->AxisOn = false;
    MainScale->Letterposition = 0;
    MainScale->LetterFrac = false;
    ResetChangeTracking();
}
