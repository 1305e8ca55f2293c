// Runs compiled script subs line by line on the GUI thread.
#pragma once

#include "core/tvalue.h"

class TMacroCommandsub;

// Runs sub n from a script button or trigger; nothing while a script runs already. While it
// runs, a tap of Esc or F1 counts until the interpreter has read it.
void RunMacroSub(int n);
// Runs one sub with the given x, y, z, w (from RunMacroSub and Call). A sub that is not
// compiled, or a call chain deeper than 21 subs, is reported and stops the chain.
void MacroExecute(const TMacroCommandsub& sub, TValue x, TValue y, TValue z, TValue w);
