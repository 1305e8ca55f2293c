// State of the script interpreter while the program runs: whether a sub runs, whether the
// running chain must stop and why, and the points whose rows still show their old formulas.
#pragma once

#include "core/bounded_array.h"
#include "core/document_tables.h"
#include "core/tvalue.h"

#include <QString>

extern bool MacroRunning;       // a sub started by RunMacroSub runs
extern bool MacroBreak;         // the call chain must stop
extern QString MacroErrorText;  // the run-time error of the line just run; empty for none
extern bool MacroLineStopped;   // an evaluation of the line under way was stopped: it stores nothing
extern BoundedArray<bool, 1, MaxPoints> PointRowMarks; // point rows to re-render at a redraw
extern bool WaveOpen;           // the sound buffer stays open for appending

// The variables x, y, z, w of one running sub.
struct TMacroVars {
    TValue x, y, z, w;
};
// Those of the sub that runs now; null when no script runs.
extern TMacroVars* RunningMacroVars;
