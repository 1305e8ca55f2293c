// What the data panel and the dialogs ask of the graph window and tell it, without its class:
// the mode it is in, the mode switch, and the marker of the placing modes put off the view.
// While no graph window exists the mode is Normal and the requests do nothing.
#pragma once

#include "core/graph_mode.h"

TGraphMode GraphWindowMode();
void SetGraphWindowMode(TGraphMode mode);
// The next pointer move draws no marker where the last one was (a dialog that took the
// picked point closed).
void ForgetGraphMarker();
