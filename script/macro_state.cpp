/*
 * Defines the interpreter's shared state, starting with no sub running, no break and no open
 * buffer.
 */
#include "script/macro_state.h"

bool MacroRunning = false;
bool MacroBreak = false;
QString MacroErrorText;
bool MacroLineStopped = false;
BoundedArray<bool, 1, MaxPoints> PointRowMarks{};
bool WaveOpen = false;
TMacroVars* RunningMacroVars = nullptr;
