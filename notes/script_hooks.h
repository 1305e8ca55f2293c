// What the script compiler and interpreter call in the data panel: the script buttons, the
// parameter rows and the object rows, which the panel fills in while it has them. Until then an
// entry does nothing or works on the document alone, and tests put counting fakes in.
#pragma once

#include "core/numeric.h"
#include "datapanel/param_values.h"
#include "datapanel/row_menu.h"
#include "notes/macro_targets.h"

#include <cstdint>
#include <functional>

// The data panel's row kind of a figure a script names.
TRowKind RowKindOf(const TMacroFigure& figure);

struct TScriptHooks {
    // Makes one script button per compiled sub (caption its name, shown when visible).
    std::function<void()> SetSBScript = [] {};
    // Shows the current parameter values in their rows.
    std::function<void()> ShowParameter = [] {};
    // Rebuilds the parameter rows with their values, texts and steps.
    std::function<void()> SetparameterDisp = [] {};
    // Sets the step size of parameter id (1..14); the parameter rows show it while they exist.
    std::function<void(int id, Extended d)> SetStep = [](int id, Extended d) {
        SetParamStep(id, d);
    };
    // Shows or hides a figure as a click on the name button of its row does.
    std::function<void(const TMacroFigure&)> ToggleFigure = [](const TMacroFigure&) {};
    // Sets a figure's colour (type 0), line colour (1) or inside colour (2) and recolours its row.
    std::function<void(const TMacroFigure&, std::int32_t colour, int type)> SetObjectColor =
        [](const TMacroFigure& f, std::int32_t colour, int type) {
            ::SetObjectColor(RowKindOf(f), f.index, colour, type);
        };
    // Removes a figure from every after-image snapshot, without redrawing.
    std::function<void(const TMacroFigure&)> ClearAimageSub = [](const TMacroFigure& f) {
        ClearAimageData(RowKindOf(f), f.index);
    };
    // Shows the after-image button up (after-images on) or down (off).
    std::function<void(bool on)> ShowAimgButton = [](bool) {};
};

TScriptHooks& ScriptHooks();
