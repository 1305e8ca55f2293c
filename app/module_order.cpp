/*
 * Calls each module's initialiser once, one after another, in a fixed sequence, so each module
 * starts only after every module listed before it has been set up.
 */
#include "app/module_order.h"

#include "core/module_init.h"
#include "datapanel/module_init.h"
#include "dialogs/module_init.h"
#include "engine/module_init.h"
#include "notes/module_init.h"
#include "platform/module_init.h"
#include "render/module_init.h"
#include "script/module_init.h"

void InitializeModules() {
    InitMsgFrm();
    InitBaseUnit();
    InitDprintF();
    InitPntprop();
    InitSegProp();
    InitMacro();
    InitDocument();
    InitScale();
    InitCalc();
    InitPictureFormats();
    InitUnit1();
}
