// Stopping long drawing with Esc or F1. The scans poll the keys, and a stopped evaluation
// (engine/eval_stop.h) counts as a stop too; a stop stays latched until the next redraw
// starts, so a drawer can tell afterwards that its picture was cut short.
#pragma once

#include "engine/eval_stop.h"

// poll: True while Esc or F1 is held, or once a stop was seen since ClearDrawCancel (the stop
// is latched). Without poll only the latch is read, so the answer costs nothing.
bool IsDrawCancelled(bool poll);
// A stopped evaluation of the drawing under way: the drawing counts as cut short. Whether it was.
bool StopsDrawing(EvalOutcome Outcome);
// Forgets a latched stop; the start of every redraw.
void ClearDrawCancel();

// The picture on the screen was cut short by a stop, as the last redraw ended. A stop outside a
// redraw (a hit test, a window's value, a typed parameter) leaves it as it is.
bool PictureCutShort();
// The redraw's end: whether its picture was cut short.
void SetPictureCutShort(bool cutShort);
