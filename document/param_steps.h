// The arithmetic of the parameter rows, free of widgets: one step of a parameter, the step-size
// buttons over StepValues, the step-mode switch, the step-size rule and the display order of
// the shown rows.
#pragma once

#include "core/bounded_array.h"
#include "core/numeric.h"
#include "core/parameter_records.h"

#include <array>
#include <optional>

// The value after one step of p: mode 1 increases, any other mode decreases; bairitu
// multiplies the step. Only when bairitu is exactly 1 do the keys count: Ctrl takes a tenth of
// an additive step or the tenth root of a factor, Shift (also after Ctrl) doubles an additive
// step or squares a factor. An additive result within |Delta|·1E-9 of an integer becomes that
// integer. Nothing (no step) for a factor <= 0 and for a result that is not finite.
std::optional<Extended> NextParamValue(const Tparam& p, int mode, Extended bairitu, bool ctrl,
                                       bool shift);

// The step-size buttons: the smallest StepValues entry above delta, the largest below it;
// nothing past either end of the table.
std::optional<Extended> StepSizeAbove(Extended delta);
std::optional<Extended> StepSizeBelow(Extended delta);

// The step handed to SetStep when the step mode switches to additive (toAdditive) or to
// multiplicative: a factor f becomes the step |f − 1| (so 1 gives 0, which keeps the step), a
// step d <= 1 becomes the factor d + 1, a larger step stays as it is.
Extended SwitchedStep(bool toAdditive, Extended delta);

// SetStep's rule on the record: d = 0 or a d that is not finite changes nothing; a factor is
// taken as |d|. d becomes the step that the step-size edit shows. True when Delta changed.
bool TakeStep(Tparam& p, Extended& d);

// The parameter at each display place 1..14 (0 = none): the shown rows sorted by sorder, a tie
// keeping the lower parameter first.
std::array<int, 15> ShownRowsByPlace(const std::array<bool, 15>& shown,
                                     const std::array<int, 15>& sorder);
