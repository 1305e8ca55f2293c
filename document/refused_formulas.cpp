/*
 * Collects every formula whose text the limit check refuses. Each source goes through Add with a
 * label saying where it sits. Add keeps only non-empty texts for which FormulaLimitRefusal returns
 * a reason. The order of the loops below fixes the order of the report lines.
 */
#include "document/refused_formulas.h"

#include "core/data_table.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "engine/formula_limits.h"

namespace {

// Empty text is skipped before the check, so unused slots never produce a line. A non-empty reason
// becomes one entry, with label and reason joined by a colon.
void Add(QStringList& found, const QString& where, const TTarvikfunction& F) {
    if (F.TextType.isEmpty()) return;
    const QString why = FormulaLimitRefusal(F);
    if (!why.isEmpty()) found << where + QStringLiteral(": ") + why;
}

} // namespace

QStringList FormulasPastLimits() {
    QStringList found;
    for (int i = 1; i <= MaxUserFunctions; ++i)
        Add(found, QStringLiteral("関数 ") + UserFunctionNames[i], UserFunctions[i]);
    for (int i = 1; i <= MaxYfx; ++i)
        Add(found, QStringLiteral("y%1").arg(i), YfxFunctions[i].equation);
    for (int i = 1; i <= MaxCfn; ++i)
        Add(found, QStringLiteral("C%1").arg(i), CfnFunctions[i].equationO);
    for (int i = 1; i < MaxPoints; ++i) {
        const TPointFunction& p = PntFunctions[i];
        // Point slots run below MaxPoints, and an empty point is skipped whole, its range texts
        // included.
        if (p.kind == pkEmpty) continue;
        const QString point = QStringLiteral("点 ") + PointLetters[i];
        Add(found, point + QStringLiteral(" の x"), p.px);
        Add(found, point + QStringLiteral(" の y"), p.Py);
        Add(found, point + QStringLiteral(" の r"), p.Pr);
        Add(found, point + QStringLiteral(" の範囲の始め"), p.prmLowStr);
        Add(found, point + QStringLiteral(" の範囲の終わり"), p.PrmHighStr);
    }
    for (int i = 1; i <= 14; ++i)
        if (Parameters[i].Defmode)
            Add(found, QStringLiteral("パラメータ ") + ParamLetters[i], Parameters[i].Defprm);
    Add(found, QStringLiteral("値の表示の式"), YvalueFunction);
    for (int i = 1; i <= 6; ++i)
        Add(found, QStringLiteral("値の表の式 %1").arg(i), YvalueFunctions[i]);
    Add(found, QStringLiteral("積分区間の始め"), Iinterval.Sfunc);
    Add(found, QStringLiteral("積分区間の終わり"), Iinterval.Efunc);
    Add(found, QStringLiteral("データ表の式"), TableFunction);
    return found;
}
