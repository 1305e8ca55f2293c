#include "dialogs/keypad_calculation.h"

#include "core/dialog_services.h"
#include "engine/calc_result.h"
#include "engine/compiler.h"
#include "engine/evaluator.h"

bool CalculateKeypadFormula(TTarvikfunction& F, const KeypadSources& S) {
    if (!CompileFunction(F, KindExpression, true, -1)) return false;
    TValue r = EmptyValue(1);
    if (EvaluateFunction(F, S.x, S.y, S.z, S.w, false, 0, r) == EvalOutcome::Stopped) {
        // Nothing was computed: no number is shown, and none is there to copy or send.
        Dialogs().SetCalcResultText(QString());
        return true;
    }
    ShowCalcResult(r);
    if (!r.effective) Dialogs().SetCalcResultText(QString());
    return true;
}
