/*
 * Writes the fixed origin's record into point slot OriginPoint; ResetOriginPoint then compiles its
 * four formulas against that slot, while the text-only reset leaves compiling to the caller.
 */
#include "document/origin_point.h"

#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/start_globals.h"
#include "engine/compile_entry.h"

void ResetOriginPointText() {
    TPointFunction& o = PntFunctions[OriginPoint];
    o.kind = pkPoint;
    // The pair is built with ListSep, so it reads like a pair typed with the current list
    // separator.
    o.pV.TextType = QStringLiteral("(0") + ListSep + QStringLiteral("0)");
    o.px.TextType = QStringLiteral("0");
    o.Py.TextType = QStringLiteral("0");
    // Written as "0", as the reader completes an empty radius, so a save after opening matches.
    o.Pr.TextType = QStringLiteral("0");
    o.EquationDimension = 2;
    o.PColorNo = 0xFFFFFF;
    o.canDrag = false;
    o.visible = true;
    o.LabelPos = 0;
}

void ResetOriginPoint() {
    ResetOriginPointText();
    TPointFunction& o = PntFunctions[OriginPoint];
    CompileFormulaText(o.pV, OriginPoint);
    CompileFormulaText(o.px, OriginPoint);
    CompileFormulaText(o.Py, OriginPoint);
    CompileFormulaText(o.Pr, OriginPoint);
}
