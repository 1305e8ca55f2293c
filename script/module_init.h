#pragma once

// Script interpreter: clears its two state variables.
void InitMacro();
