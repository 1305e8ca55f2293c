// A plain window that stands in for the formula keypad until it is built. It does what the
// start-up and the kernel need of that window: it fills its entries of that window's service table while it exists and puts their
// harmless defaults back when it goes.
#pragma once

#include "app/start_windows.h"

// The formula keypad: created visible but fully transparent; keeps the trace lines, the result
// text and the result picture.
std::unique_ptr<QWidget> MakeStandInKeypad(const StartWindows& created);
