/*
 * Changes the parameter values and steps in Parameters, keeps the points synchronised with a
 * parameter in step with it, and has the data panel show the results through MainConsole.
 * TrySetParam is the one place a value is written: SetParamIfChanged and IncParameter go through
 * it. SetParamStep copies a new step into the synchronised points. Changes are recorded with the
 * change-tracking marks; IncParameter always redraws, and SetParamStep redraws when values are
 * marked.
 */
#include "document/param_values.h"

#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/data_table.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/input_queries.h"
#include "core/layer_images.h"
#include "core/letter_tables.h"
#include "core/object_lookup.h"
#include "core/start_globals.h"
#include "document/document_redraw.h"
#include "document/param_steps.h"
#include "engine/dependency_queries.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"
#include "render/change_tracking.h"

#include <array>
#include <cmath>

bool ParamIsUsed(char16_t token) {
    for (int i = 1; i <= 14; ++i)
        if (FunctionUsesToken(token, Parameters[i].Defprm)) return true;
    for (int i = 1; i <= MaxYfx; ++i)
        if (FunctionUsesToken(token, YfxFunctions[i].equation)) return true;
    // While ThetaMode is 1, θ in a relation is the polar angle of the point, not the parameter.
    if (!(ThetaMode == 1 && token == tk::Theta))
        for (int i = 1; i <= MaxCfn; ++i)
            if (FunctionUsesToken(token, CfnFunctions[i].equation)) return true;
    for (int i = 1; i <= MaxPoints; ++i)
        if (PntFunctions[i].kind != pkEmpty && PointFunctionUsesToken(token, PntFunctions[i]))
            return true;
    // A script sub counts as a user when its onparamtable text holds the token's character.
    for (int k = MacroCommands.block.Low(); k <= MacroCommands.block.High(); ++k) {
        const auto& sub = MacroCommands.block[k];
        if (sub && sub->onparamtable.contains(QChar(token))) return true;
    }
    return FunctionUsesToken(token, Iinterval.Sfunc) || FunctionUsesToken(token, Iinterval.Efunc) ||
           FunctionUsesToken(token, TableFunction);
}

bool ParamCanHaveRow(int i) {
    // Without a main scale every parameter may have a row.
    return !(MainScale && MainScale->x.variableLetter == ParamLetters[i]);
}

bool TrySetParam(int i, Extended value) {
    if (i < 1 || i > 14 || !std::isfinite(value)) return false;
    Tparam& prm = Parameters[i];
    // Clamping applies only to parameters without a defining formula, and only with a main scale,
    // whose point values hold the ranges.
    if (!prm.Defmode && MainScale) {
        for (int n = 1; n <= MaxPoints; ++n) {
            const TPointFunction& p = PntFunctions[n];
            if (!p.prmsync || ParamIndexOfLetter(QString(p.prmChar)) != i) continue;
            const TPointValue& pv = MainScale->Pntvalue[n];
            // Each synchronised point narrows the value in turn, so a later point can override an
            // earlier one; with a range of 0..5, a value of 7 becomes 5.
            if (pv.prmLow.effective && pv.prmLow.value > value) value = pv.prmLow.value;
            // The negated test also takes prmHigh when its value is NaN; the finiteness check
            // below then rejects it.
            if (pv.prmHigh.effective && !(pv.prmHigh.value >= value)) value = pv.prmHigh.value;
        }
    }
    if (value == prm.value || !std::isfinite(value)) return false;
    prm.value = value;
    MarkValuesChanged();
    MarkNamesChanged(std::u16string(1, ParamTokenCodes[i]));
    MainConsole().ShowParamText(i, FormatGeneral(value, 8, DecimalSep));
    return true;
}

bool SetParamIfChanged(int i, Extended value) {
    // The early equality test skips the call; TrySetParam compares again after clamping.
    if (i < 1 || i > 14 || value == Parameters[i].value) return false;
    return TrySetParam(i, value);
}

bool IncParameter(int Prmid, int mode, Extended bairitu) {
    DataPanelServices& panel = MainConsole();
    panel.SetAllParam();
    if (Prmid >= 1 && Prmid <= 14) {
        // Only the values of the working copy are read.
        std::array<Extended, 15> copy{};
        for (int i = 1; i <= 14; ++i) copy[std::size_t(i)] = Parameters[i].value;
        // When no step is possible the copy keeps the old value, and only the refresh and the
        // redraw follow.
        if (const auto next = NextParamValue(Parameters[Prmid], mode, bairitu, CtrlDown(), ShiftDown()))
            copy[std::size_t(Prmid)] = *next;
        // Every parameter passes through TrySetParam, so an unchanged value that lies outside a
        // synchronised point's range can still be clamped.
        for (int i = 1; i <= 14; ++i) TrySetParam(i, copy[std::size_t(i)]);
    }
    panel.SetAllParam();
    panel.Repaint();
    MarkValuesChanged();
    if (CanAImg) MarkLocusStep();
    RedrawDocument();
    return true;
}

bool SetParamStep(int id, Extended& d) {
    if (id < 1 || id > 14) return false;
    // TakeStep may rewrite d; when Delta did not change, no point is touched.
    if (!TakeStep(Parameters[id], d)) return false;
    for (int n = 1; n <= MaxPoints; ++n) {
        TPointFunction& p = PntFunctions[n];
        if (!p.prmsync || ParamIndexOfLetter(QString(p.prmChar)) != id) continue;
        // Points take the stored d, so a factor given as negative arrives as its absolute value.
        p.prmD = d;
        MarkNamesChanged(std::u16string(1, PointTokenCodes[n]));
        MarkValuesChanged();
    }
    // Values are marked by a synchronised point above, or by marks already pending before this
    // call.
    if (IsValuesChanged()) RedrawDocument();
    return true;
}
