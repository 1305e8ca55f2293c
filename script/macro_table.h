// The script commands that edit the data table: clearing it or a column, packing a column's
// numbers at its top, packing two columns by rows, and sorting a column. A column argument that
// is undefined or names no column makes the command do nothing.
#pragma once

#include "core/formula_records.h"

// The column a formula names: its value to the nearest integer (halves to even), checked to be
// in 1..ColumnNo before rounding can overflow; 0 for none.
int MacroColumn(const TTarvikfunction& column);

void MacroClearAllCells();
void MacroClearColumn(const TTarvikfunction& column);
// The defined cells move up in their order without gaps; texts below them are emptied.
void MacroTrimColumn(const TTarvikfunction& column);
// Rows where the two columns are not both defined go; the others stay paired at the top.
void MacroTrimColumns(const TTarvikfunction& column1, const TTarvikfunction& column2);
// The column trimmed, then sorted ascending or descending.
void MacroSortColumn(const TTarvikfunction& column, bool descending);
