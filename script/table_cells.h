// The entries of the table grid: a typed cell is a text, a number or an expression evaluated
// once, with x, y, z, w read from the reference cells and j, l its column and row. Numbers in
// cells are written and read with '.' whatever the locale.
#pragma once

#include "core/data_table.h"
#include "core/numeric.h"
#include "core/tvalue.h"

#include <QString>

class TTableModel;

// A text entry: it begins with a double quote or "//" (leading blanks aside).
bool IsTextCell(const QString& S);
// The grid cell's text read as one number with '.'; undefined for anything else, an empty cell
// or an index of -1.
TValue CellNumberValue(const TTableModel& Grid, int ACol, int ARow);

// The outcome of an entry: S the cell's new text, S2 the text of a second component for the
// cell to the right (empty when none), V1 and V2 their numbers.
struct TCellEntry {
    QString S;
    QString S2;
    Extended V1 = 0;
    Extended V2 = 0;
};
// What an entry came to.
enum class [[nodiscard]] TEntryResult {
    Value,  // a number, or an expression with a defined value
    Text,   // a text entry, kept as typed in S
    Failed, // an expression that does not compile or is undefined: S empty
    Stopped // Esc, F1 or a close stopped the expression's evaluation: nothing to write
};
// Evaluates the entry S typed into the cell (ACol, ARow). Esc or F1, tapped or held, stops the
// evaluation of an expression.
// With Shared, an entry that reads the table puts the grid into the table through it, once
// for all entries of one operation.
class TGridInTable;
TEntryResult EvaluateCellText(const TTableModel& Grid, const QString& S, int ACol, int ARow,
                              TCellEntry& Out, TGridInTable* Shared = nullptr);

// Writes every grid cell into the document table with its number and its text.
void CopyGridToTable(const TTableModel& Grid);

// While it lives, the document table holds the grid's cells, so that the table functions of
// an evaluation see the grid; the table is put back however the scope is left. Does nothing
// unless Active.
class TGridInTable {
public:
    TGridInTable(const TTableModel& Grid, bool Active);
    ~TGridInTable();
    TGridInTable(const TGridInTable&) = delete;
    TGridInTable& operator=(const TGridInTable&) = delete;
    // Puts the grid into the table unless it is there already.
    void Activate();

private:
    const TTableModel& grid;
    TGTable saved;
    bool active = false;
};

// Whether the formula reads the document table.
bool UsesTableFunction(const TTarvikfunction& F);
// The four reference values of a cell: x, y, z from TableSelection's columns of its row, w
// from TableSelection's row of its column.
void CellReferenceValues(const TTableModel& Grid, int ACol, int ARow, TValue& X, TValue& Y,
                         TValue& Z, TValue& W);
