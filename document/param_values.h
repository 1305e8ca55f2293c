// The parameters' values as the data panel changes them, free of widgets: which parameters are
// in use, the guard that keeps a parameter inside the range of the curves synchronised with it,
// one step of a parameter and the step size. What the rows show goes through the data-panel
// services, so scripts and the renderer can call these without the panel.
#pragma once

#include "core/numeric.h"

#include <functional>

// Whether anything uses parameter token `token`: a parameter's defining formula, an explicit
// function, a relation (θ not looked for there while ThetaMode is 1), a point or figure, a
// script sub that watches it, the integration interval or the table formula.
bool ParamIsUsed(char16_t token);

// Parameter i's value is not the x axis's variable.
bool ParamCanHaveRow(int i);

// Sets parameter i (1..14) to value, clamped into the parameter range of every point
// synchronised with it unless the parameter is defined by a formula. True when the value
// changed; then the value and the name are marked changed and the row shows the value. A value
// that is not finite changes nothing.
bool TrySetParam(int i, Extended value);
// TrySetParam when value differs from the current one, else false.
bool SetParamIfChanged(int i, Extended value);

// One step of parameter Prmid (mode 1 up, other modes down; bairitu multiplies the step, and
// with bairitu 1 Ctrl and Shift count), pending value texts applied first, then the redraw.
// Always true.
bool IncParameter(int Prmid, int mode, Extended bairitu);

// Sets the step of parameter id (SetStep's rule, TakeStep); when it changed, every point
// synchronised with the parameter takes it as its curve step and, when values are marked
// changed, the picture is redrawn. d becomes the step the step-size edit shows.
bool SetParamStep(int id, Extended& d);
