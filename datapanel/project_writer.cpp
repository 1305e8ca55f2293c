/*
 * Holds the panel state and writes the three formula sections of the project text. Each section is
 * a dashed line, a title, a head from WriteTableHead giving the highest used slot with its order
 * and visibility numbers, and then each slot from 1 up to that slot. NeedsNewestTag scans the
 * relations for locus point letters.
 */
#include "datapanel/project_writer.h"

#include "datapanel/panel_state.h"

TPanelState PanelState;

namespace {

// The highest slot for which Used holds, 0 when none; then that many order numbers and
// visibility flags on one line.
template <int Rows, typename Used>
int WriteTableHead(TstringData& t, const TRowListState<Rows>& rows, Used used) {
    // Scans down from the last slot. For example, if only slots 2 and 5 are used, n is 5 and slots
    // 1 to 5 are all written.
    int n = Rows;
    while (n > 0 && !used(n)) --n;
    t.write(std::int32_t(n));
    for (int i = 1; i <= n; ++i) t.write(rows.order[i]);
    for (int i = 1; i <= n; ++i) t.write(rows.DataVisible[i]);
    t.writeln();
    return n;
}

} // namespace

bool NeedsNewestTag() {
    for (int i = 1; i <= MaxCfn; ++i) {
        const QChar c = CfnFunctions[i].LocusPointchar;
        // Only the letters A to V count; other characters and the null letter do not.
        if (c >= u'A' && c <= u'V') return true;
    }
    return false;
}

void WriteFormulaSections(TstringData& t) {
    t.writeln("----------");
    t.writeln("UserFunction");
    const int nu = WriteTableHead(t, PanelState.UserRows,
                                  [](int i) { return !UserFunctions[i].TextType.isEmpty(); });
    // Empty slots below the highest used one are written too, keeping the rows in slot order.
    for (int i = 1; i <= nu; ++i) t.writeln(UserFunctions[i]);

    t.writeln("----------");
    t.writeln("y = f(x)");
    const int ny = WriteTableHead(
        t, PanelState.YfxRows, [](int i) { return !YfxFunctions[i].equation.TextType.isEmpty(); });
    for (int i = 1; i <= ny; ++i) {
        const TEquationFunction& f = YfxFunctions[i];
        t.writeln(f.equation);
        // The rest of the row follows on one line, in this field order, closed by the line style.
        t.write(f.AImage);
        t.write(f.Colorno);
        t.write(std::int32_t(f.Lwidth));
        t.write(f.visible);
        t.writeln(std::int32_t(f.Lstyle));
    }

    t.writeln("----------");
    t.writeln("0 = f(x,y)");
    const int nc = WriteTableHead(
        t, PanelState.CfnRows, [](int i) { return !CfnFunctions[i].equationO.TextType.isEmpty(); });
    for (int i = 1; i <= nc; ++i) {
        const TEquationFunction& f = CfnFunctions[i];
        t.writeln(f.equationO);
        t.write(f.AImage);
        t.write(f.Colorno);
        t.write(std::int32_t(f.Lwidth));
        t.write(f.Autocalc);
        t.write(std::int32_t(f.HptnNo));
        t.write(f.visible);
        t.write(std::int32_t(f.BdrNo));
        t.write(std::int32_t(f.Lstyle));
        // A relation with no letter is written as 'X'.
        t.writeln(QString(f.LocusPointchar.isNull() ? QChar(u'X') : f.LocusPointchar));
    }
}
