/*
 * Gives the compiler's refusal message for a formula past the length limit or the nesting limit.
 */
#include "engine/formula_limits.h"

#include "core/formula_records.h"
#include "engine/bracket_scan.h"

QString FormulaLimitRefusal(const TTarvikfunction& F) {
    if (F.TextType.trimmed().size() > MaxFormulaLength || StrLen(F.DispType) > MaxFormulaLength)
        return FormulaTooLongMessage();
    // Nesting is measured on the display form, or on the text when the display form is empty.
    if (BracketDepth(F.DispType.empty() ? F.TextType.toStdU16String() : F.DispType) >
        MaxFormulaNesting)
        return FormulaTooDeepMessage();
    return {};
}
