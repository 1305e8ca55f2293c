/*
 * Turns a typed grid entry into a text, a number or an evaluated expression. While an expression
 * reads the table, it lends the grid to the document table. EvaluateCellText sets the row and
 * column values and the x, y, z, w references before it evaluates. TGridInTable copies the grid
 * into GTable and moves the saved table back when it is destroyed.
 */
#include "script/table_cells.h"

#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/number_utils.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/dependency_queries.h"
#include "engine/eval_stop.h"
#include "engine/evaluator.h"
#include "engine/token_table.h"
#include "script/table_model.h"

#include <utility>

namespace {

// Digits of an evaluated entry's text.
constexpr int EntryDigits = 12;

} // namespace

bool IsTextCell(const QString& S) {
    const QString t = GridCellEntry(S);
    return t.startsWith(u'"') || t.startsWith(QStringLiteral("//"));
}

TValue CellNumberValue(const TTableModel& Grid, int ACol, int ARow) {
    // A negative index, as with an unset reference, reads as undefined.
    if (ACol < 0 || ARow < 0) return EmptyValue(1);
    const QString text = Grid.Text(ACol, ARow);
    if (text.isEmpty()) return EmptyValue(1);
    Extended v = 0;
    int code = 1;
    ValExtended(text, v, code, u'.');
    // Only a zero code counts as a number; any other text is undefined.
    return code == 0 ? RealValue(v) : EmptyValue(1);
}

bool UsesTableFunction(const TTarvikfunction& F) {
    for (char16_t t : TableTokenCodes)
        if (FunctionUsesToken(t, F)) return true;
    return false;
}

void CellReferenceValues(const TTableModel& Grid, int ACol, int ARow, TValue& X, TValue& Y,
                         TValue& Z, TValue& W) {
    X = CellNumberValue(Grid, TableSelection[1], ARow);
    Y = CellNumberValue(Grid, TableSelection[2], ARow);
    Z = CellNumberValue(Grid, TableSelection[3], ARow);
    W = CellNumberValue(Grid, ACol, TableSelection[4]);
}

TEntryResult EvaluateCellText(const TTableModel& Grid, const QString& S, int ACol, int ARow,
                              TCellEntry& Out, TGridInTable* Shared) {
    Out = TCellEntry{S, QString(), 0, 0};
    if (IsTextCell(S)) return TEntryResult::Text;
    QString t = S.trimmed();
    // A leading = is optional, so =2.5 and 2.5 both store the number 2.5.
    if (t.startsWith(u'=')) t = t.mid(1).trimmed();
    Extended number = 0;
    int code = 1;
    ValExtended(t, number, code, u'.');
    if (code == 0 && !t.isEmpty()) {
        Out.V1 = number;
        // The cell keeps the number's text as typed, without the =, rather than a reformatted
        // value.
        Out.S = GridCellText(t);
        return TEntryResult::Value;
    }
    Out.S.clear();
    TTarvikfunction f;
    f.TextType = t;
    if (t.isEmpty() || !CompileFormulaText(f, KindExpression)) return TEntryResult::Failed;
    TValue r = EmptyValue(1);
    {
        const bool usesTable = UsesTableFunction(f);
        // Without Shared the grid is copied for this entry alone; with Shared the copy is made
        // once and outlives this call.
        TGridInTable table(Grid, usesTable && !Shared);
        if (usesTable && Shared) Shared->Activate();
        CellRowValue = RealValue(ARow);
        CellColValue = RealValue(ACol);
        TValue x, y, z, w;
        CellReferenceValues(Grid, ACol, ARow, x, y, z, w);
        if (EvaluateFunction(f, x, y, z, w, false, 0, r) == EvalOutcome::Stopped)
            return TEntryResult::Stopped;
    }
    if (!r.effective) return TEntryResult::Failed;
    Out.V1 = r.value;
    Out.S = GridCellText(FormatGeneral(r.value, EntryDigits));
    // A two-component result also fills S2 and V2, for the cell to the right.
    if (r.dimension == 2) {
        Out.V2 = r.Ivalue;
        Out.S2 = GridCellText(FormatGeneral(r.Ivalue, EntryDigits));
    }
    return TEntryResult::Value;
}

void CopyGridToTable(const TTableModel& Grid) {
    // Only the overlap of grid and table is copied, from index 1 on; grid cells beyond RowNo or
    // ColumnNo are ignored.
    const int rows = std::min<int>(Grid.Rows(), RowNo);
    const int cols = std::min<int>(Grid.Cols(), ColumnNo);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            SetCell(r, c, CellNumberValue(Grid, c, r), GridCellEntry(Grid.Text(c, r)));
}

TGridInTable::TGridInTable(const TTableModel& Grid, bool Active) : grid(Grid) {
    if (Active) Activate();
}

void TGridInTable::Activate() {
    if (active) return;
    // The table is saved before the copy so that the destructor can move it back; a second
    // Activate keeps the first saved table.
    saved = GTable;
    active = true;
    CopyGridToTable(grid);
}

TGridInTable::~TGridInTable() {
    // Moving the saved table back drops the grid copy.
    if (active) GTable = std::move(saved);
}
