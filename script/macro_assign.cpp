/*
 * Carries out script assignments and increments, where a target code names a variable x..w, a
 * parameter, a part of a point, a table cell or a point chosen by formula. Formulas are evaluated
 * through EvalMacroExpr, which reads the running sub's x, y, z and w. It sets MacroLineStopped
 * when the evaluator stops; from then on evaluations give undefined values and no write is made.
 * Point parts are written back as formula text and recompiled. Then the point's token is marked
 * changed and its row flagged.
 */
#include "script/macro_assign.h"

#include "core/data_table.h"
#include "core/document_notice.h"
#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/start_globals.h"
#include "core/tvalue_arith.h"
#include "core/value_modes.h"
#include "document/param_values.h"
#include "engine/compile_entry.h"
#include "engine/eval_stop.h"
#include "engine/evaluator.h"
#include "engine/token_table.h"
#include "render/change_tracking.h"
#include "script/macro_state.h"
#include "script/macro_targets.h"

#include <cmath>

namespace {

// The nearest integer (halves to even) of a defined real within lo..hi; false otherwise.
bool RoundedIn(const TValue& v, Extended lo, Extended hi, int& n) {
    // The negated test also rejects NaN; e.g. with the range 0.5..22.5, 22.4 becomes 22 and 0.4 is
    // refused.
    if (!v.effective || !(v.value >= lo && v.value <= hi)) return false;
    n = static_cast<int>(std::nearbyint(v.value));
    return true;
}

TValue Evaluated(const TTarvikfunction& F) {
    TValue r;
    EvalMacroExpr(F, r);
    return r;
}

// A coordinate as it is written into a formula: general format, a power of ten for a large
// exponent, and "0" for a number so small that it needs a negative exponent.
QString CoordinateText(Extended x) {
    QString s = FormatGeneral(x, 15, DecimalSep);
    // For example, the text 1.5E-7 becomes "0"; any other exponent is turned into a power of ten
    // by ExponentToPower.
    if (s.contains(QStringLiteral("E-"))) return QStringLiteral("0");
    ExponentToPower(s);
    return s;
}

void SetFormula(TTarvikfunction& F, const QString& text, int n) {
    F.TextType = text;
    CompileFormulaText(F, n);
}

} // namespace

void EvalMacroExpr(const TTarvikfunction& F, TValue& R) {
    // Used when no sub is running, with all four variables undefined.
    static const TMacroVars none{EmptyValue(1), EmptyValue(1), EmptyValue(1), EmptyValue(1)};
    const TMacroVars& v = RunningMacroVars ? *RunningMacroVars : none;
    // The result starts undefined, so a skipped or stopped evaluation leaves R undefined.
    R = EmptyValue(1);
    if (MacroLineStopped) return;
    if (EvaluateFunction(F, v.x, v.y, v.z, v.w, false, 0, R) == EvalOutcome::Stopped)
        MacroLineStopped = true;
}

void SetMacroVar(int index, TValue v) {
    // Whatever is assigned becomes a real, and any imaginary part is dropped.
    v.dimension = 1;
    v.Ivalue = 0;
    if (index >= mt::VarX && index <= mt::VarW) {
        if (!RunningMacroVars) return;
        TMacroVars& vars = *RunningMacroVars;
        TValue* parts[] = {&vars.x, &vars.y, &vars.z, &vars.w};
        *parts[index - mt::VarX] = v;
        return;
    }
    // Other indices go to TrySetParam, and only a defined value is stored.
    if (v.effective) TrySetParam(index, v.value);
}

void MacroAssign(int target, const TTarvikfunction& value, const TTarvikfunction& index1,
                 const TTarvikfunction& index2) {
    if (target == mt::PointByFormula) {
        int n = 0, part = 0;
        // If an index rounds outside its range, the assignment is skipped before value is even
        // evaluated.
        if (!RoundedIn(Evaluated(index1), 0.5L, 22.5L, n) || n < 1 || n > MaxPoints) return;
        if (!RoundedIn(Evaluated(index2), 0.5L, 4.5L, part) || part < 1 || part > 4) return;
        const TValue v = Evaluated(value);
        if (!MacroLineStopped) SetMacroPointPart(n, part, v);
        return;
    }
    if (target == mt::Cell || target == mt::CellPair) {
        int row = 0, col = 0;
        // After rounding, row and column may be 0, from -0.5 up to RowNo or ColumnNo + 0.5.
        if (!RoundedIn(Evaluated(index1), -0.5L, RowNo + 0.5L, row)) return;
        if (!RoundedIn(Evaluated(index2), -0.5L, ColumnNo + 0.5L, col)) return;
        TValue v = Evaluated(value);
        // A stopped evaluation leaves the cell as it was.
        if (MacroLineStopped) return;
        // A pair target needs a complex value; anything else is stored as undefined.
        if (target == mt::CellPair && v.dimension != 2) v.effective = false;
        MacroSetCell(row, col, v, QString());
        MarkNamesChanged(TableTokenCodes);
        return;
    }
    // Other targets put the point part in the hundreds and the number in the rest, e.g. 203 is
    // part 2 of point 3; below 100 it is a variable or parameter.
    const int part = target / 100, n = target % 100;
    const TValue v = Evaluated(value);
    if (MacroLineStopped) return;
    if (part > 0) SetMacroPointPart(n, part, v);
    else SetMacroVar(n, v);
}

void MacroIncDec(int target, const TTarvikfunction& step, bool inc) {
    // A table cell or P(k, p) is not stepped.
    if (target >= mt::PointByFormula || target < 0) return;
    const int part = target / 100, n = target % 100;
    TValue current = EmptyValue(1);
    if (part > 0) {
        if (RunningMacroVars) {
            const TMacroVars& v = *RunningMacroVars;
            if (GetPointValue(n, part, v.x, v.y, v.z, v.w, false, 0, current) ==
                EvalOutcome::Stopped)
                MacroLineStopped = true;
        }
    } else if (n >= mt::VarX && n <= mt::VarW) {
        if (RunningMacroVars) {
            const TMacroVars& v = *RunningMacroVars;
            const TValue* parts[] = {&v.x, &v.y, &v.z, &v.w};
            current = *parts[n - mt::VarX];
        }
    } else if (n >= 1 && n <= 14) {
        // Parameters 1..14 are read as reals; any other number leaves current undefined, so
        // nothing is stepped.
        current = RealValue(Parameters[n].value);
    }
    const TValue s = Evaluated(step);
    // Nothing changes when the line was stopped or when the current value or the step is
    // undefined.
    if (MacroLineStopped || !current.effective || !s.effective) return;
    TValue sum;
    if (inc) ValueAdd(current, s, sum);
    else ValueSub(current, s, sum);
    CleanValue(sum, sum);
    if (part > 0) SetMacroPointPart(n, part, sum);
    else SetMacroVar(n, sum);
}

void SetMacroPointPart(int n, int part, TValue v) {
    // In complex mode part 3 takes only a real and the other parts turn a real into a complex;
    // otherwise part 4 needs a complex value and parts 1..3 a real.
    if (ComplexMode) {
        if (part == 3 && v.dimension == 2) return;
        if (part != 3 && v.dimension != 2) v = AsComplex(v);
    } else if ((v.dimension == 2) != (part == 4)) {
        return;
    }
    // Numbers 23 and 24 write the running sub's variables: 23 sets x and y, 24 sets z and w, from
    // the real and imaginary parts.
    if (n == 23 || n == 24) {
        if (!RunningMacroVars) return;
        TMacroVars& vars = *RunningMacroVars;
        const TValue first{1, v.value, 0, v.effective};
        const TValue second{1, v.Ivalue, 0, v.effective};
        (n == 23 ? vars.x : vars.z) = first;
        (n == 23 ? vars.y : vars.w) = second;
        return;
    }
    if (n < 1 || n > MaxPoints || !v.effective) return;
    TPointFunction& p = PntFunctions[n];
    // Both parts are formatted up front, but only part 4 uses the imaginary text.
    const QString s1 = CoordinateText(v.value);
    const QString s2 = CoordinateText(v.Ivalue);
    auto pair = [](const QString& a, const QString& b) {
        return u'(' + a + ListSep + b + u')';
    };
    switch (part) {
    case 1:
        SetFormula(p.px, s1, n);
        // pV is rebuilt from the new x and Py's existing text, so the pair formula stays in step
        // with px and Py.
        SetFormula(p.pV, pair(s1, p.Py.TextType), n);
        break;
    case 2:
        SetFormula(p.Py, s1, n);
        SetFormula(p.pV, pair(p.px.TextType, s1), n);
        break;
    case 3: SetFormula(p.Pr, s1, n); break;
    case 4:
        SetFormula(p.px, s1, n);
        SetFormula(p.Py, s2, n);
        SetFormula(p.pV, pair(s1, s2), n);
        break;
    default: return;
    }
    MarkNamesChanged(std::u16string(1, PointTokenCodes[n]));
    PointRowMarks[n] = true;
}

void MacroSetCell(int row, int col, const TValue& v, const QString& text) {
    SetCell(row, col, v, text);
    const bool pair = v.effective && v.dimension == 2;
    // A complex value takes two cells: its imaginary part goes as a real into the next column, and
    // the notified range covers both.
    if (pair) SetCell(row, col + 1, RealValue(v.Ivalue), QString());
    NotifyTableCells({row, col, row, pair ? col + 1 : col});
}
