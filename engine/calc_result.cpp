/*
 * Formats a value for the keypad's result box and typesets the same text as a formula picture.
 */
#include "engine/calc_result.h"

#include "core/dialog_services.h"
#include "core/float_text.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "engine/compile_entry.h"
#include "engine/formula_typesetter.h"
#include "engine/lexer.h"
#include "engine/token_table.h"
#include "platform/bitmap.h"

void ShowCalcResult(const TValue& V) {
    std::u16string tokens;
    if (V.effective) {
        // A pair adds its imaginary part in brackets, separated by ListSep.
        QString text = FormatGeneral(V.value, 15, DecimalSep);
        if (V.dimension == 2)
            text = QStringLiteral("(") + text + ListSep + FormatGeneral(V.Ivalue, 15, DecimalSep) +
                   QStringLiteral(")");
        Dialogs().SetCalcResultText(text);
        QString formula = text;
        // The shown text is converted to token form for the formula picture.
        ExponentToPower(formula);
        std::u16string t = formula.toStdU16String();
        NormalizeFormulaText(t, tokens);
    } else {
        // The box says so too, rather than keeping the result before.
        tokens = std::u16string(1, tk::Error);
        Dialogs().SetCalcResultText(QString::fromStdU16String(TokenName(tk::Error)));
    }
    // The picture is drawn only when the dialog provides one, at 1.25 times the formula text size.
    if (TBitmap* image = Dialogs().CalcEqualImage())
        DrawFormulaImage(*image, static_cast<int>(Round(FormulaTextSize() * 1.25L)), tokens, false,
                         true, QString(), clWhite);
}
