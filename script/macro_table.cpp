/*
 * Implements the table commands. Each one resolves its column formula with MacroColumn, rewrites
 * cells through SetCell, reports the touched range with NotifyTableCells, and marks values and
 * table names changed. Trim is the shared packing step. TrimColumns clears the defined flag of
 * unpaired rows before trimming both columns, so the two columns stay row-aligned. SortColumn
 * trims first, so the sort sees exactly the defined values packed at rows 1..n.
 */
#include "script/macro_table.h"

#include "core/data_table.h"
#include "core/document_notice.h"
#include "engine/token_table.h"
#include "render/change_tracking.h"
#include "script/macro_assign.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Both the values and the table's token names count as changed.
void MarkTableChanged() {
    MarkValuesChanged();
    MarkNamesChanged(TableTokenCodes);
}

void ShowColumn(int col) {
    NotifyTableCells({1, col, RowNo, col});
}

// Packs the defined cells of a column at its top, in their order; the cells below lose their
// texts. Returns the number of defined cells.
int Trim(int col) {
    int count = 0;
    for (int row = 1; row <= RowNo; ++row) {
        const TCell& cell = GTable[row][col];
        if (!cell.effective) continue;
        const Extended v = cell.value;
        // count never exceeds row, so each write lands on a row already read and no value is lost
        // before it is moved. For example, defined cells at rows 2 and 5 move to rows 1 and 2.
        SetCell(++count, col, RealValue(v), QString());
    }
    // Cells below the packed ones are rewritten only when they still hold a text.
    for (int row = count + 1; row <= RowNo; ++row)
        if (!GTable[row][col].str.isEmpty()) SetCell(row, col, EmptyValue(1), QString());
    return count;
}

} // namespace

int MacroColumn(const TTarvikfunction& column) {
    TValue c;
    EvalMacroExpr(column, c);
    // The range check comes before Round so a huge value cannot overflow the conversion; a NaN
    // fails the negated comparison and gives 0.
    if (!c.effective || !(std::fabs(c.value) <= 2147483647.0L)) return 0;
    const Extended col = Round(c.value);
    // With ColumnNo 5, a value of 5.6 rounds to 6 and gives 0, and 0.4 rounds to 0 and gives 0.
    return col >= 1 && col <= ColumnNo ? static_cast<int>(col) : 0;
}

void MacroClearAllCells() {
    // The cells only: the table's size, column widths and table formula stay.
    for (int row = 1; row <= RowNo; ++row)
        for (int col = 1; col <= ColumnNo; ++col) SetCell(row, col, EmptyValue(1), QString());
    NotifyTableCells({1, 1, RowNo, ColumnNo});
    MarkTableChanged();
}

void MacroClearColumn(const TTarvikfunction& column) {
    const int col = MacroColumn(column);
    if (col == 0) return;
    for (int row = 1; row <= RowNo; ++row) SetCell(row, col, EmptyValue(1), QString());
    ShowColumn(col);
    MarkTableChanged();
}

void MacroTrimColumn(const TTarvikfunction& column) {
    const int col = MacroColumn(column);
    if (col == 0) return;
    Trim(col);
    ShowColumn(col);
    MarkTableChanged();
}

void MacroTrimColumns(const TTarvikfunction& column1, const TTarvikfunction& column2) {
    const int c1 = MacroColumn(column1), c2 = MacroColumn(column2);
    if (c1 == 0 || c2 == 0) return;
    // A row that lacks either value loses both; their texts go when the columns are packed.
    for (int row = 1; row <= RowNo; ++row) {
        TCell& a = GTable[row][c1];
        TCell& b = GTable[row][c2];
        if (a.effective && b.effective) continue;
        // Only the flag is cleared; Trim then skips these rows. For example, with c1 defined at
        // rows 1 to 3 and c2 at rows 1 and 3, row 2 goes from both, and rows 1 and 3 pack to rows
        // 1 and 2 in each.
        a.effective = false;
        b.effective = false;
    }
    Trim(c1);
    Trim(c2);
    NotifyTableCells({1, std::min(c1, c2), RowNo, std::max(c1, c2)});
    MarkTableChanged();
}

void MacroSortColumn(const TTarvikfunction& column, bool descending) {
    const int col = MacroColumn(column);
    if (col == 0) return;
    // Trim returns the count, so rows 1..n hold exactly the defined values to sort.
    const int n = Trim(col);
    std::vector<Extended> values;
    values.reserve(static_cast<std::size_t>(n));
    for (int row = 1; row <= n; ++row) values.push_back(GTable[row][col].value);
    if (descending) std::stable_sort(values.begin(), values.end(), std::greater<Extended>());
    else std::stable_sort(values.begin(), values.end());
    for (int row = 1; row <= n; ++row)
        SetCell(row, col, RealValue(values[static_cast<std::size_t>(row - 1)]), QString());
    ShowColumn(col);
    MarkTableChanged();
}
