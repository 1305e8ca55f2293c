// The key and button state as long computations and the formula language poll it. Each query
// first lets the platform's throttled pump take in pending input, so a loop that never returns
// to the event loop still sees Esc pressed.
#pragma once

#include "core/tvalue.h"

#include <QPoint>

bool LeftButtonDown(); // the physical right button when the buttons are swapped
bool RightButtonDown();
// Esc or F1 held, or pressed under an AbortKeyWatch, or the work told to stop: stop the work.
bool AbortKeyDown();
bool AltDown();
bool ShiftDown();
bool CtrlDown();

// The formula function Pressed: r := RealValue(1) while the virtual key Round(Key.value) is
// held, EmptyValue(0) while it is not; EmptyValue(1) for an undefined key or one outside
// 0..1000.
void PressedValue(const TValue& Key, TValue& r);

// The pointer's position on the screen.
QPoint MousePos();
