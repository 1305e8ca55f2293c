// Plain windows that stand in for the formula keypad and the attribute picker until those are
// built. Each does what the start-up and the kernel need of its
// window: it fills its entries of that window's service table while it exists and puts their
// harmless defaults back when it goes.
#pragma once

#include "app/start_windows.h"

// The formula keypad: created visible but fully transparent; keeps the trace lines, the result
// text and the result picture.
std::unique_ptr<QWidget> MakeStandInKeypad(const StartWindows& created);
// The attribute picker: its creation hides the keypad.
std::unique_ptr<QWidget> MakeStandInPicker(const StartWindows& created);
