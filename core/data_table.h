// The data table of the document: row 0 holds the column numbers, column 0 the row numbers, and
// cells 1..RowNo by 1..ColumnNo the user's data.
#pragma once

#include "core/bounded_array.h"
#include "core/dyn_array.h"
#include "core/formula_records.h"
#include "core/numeric.h"
#include "core/tvalue.h"

#include <QString>

#include <cstdint>

struct TCell {
    bool effective = false; // holds a number
    Extended value = 0;
    QString str; // the cell text; for a number its formatted value
};

using TGTable = DynArray<DynArray<TCell>>; // [row][column]
using TColumnWidth = DynArray<std::int32_t>;

// Four integers of the note table's selection: the reference cells of cell expressions, the
// columns of x, y and z and the row of w.
using TTableSelection = BoundedArray<std::int32_t, 1, 4>;

extern TGTable GTable;           // [0..RowNo][0..ColumnNo]
extern std::int32_t RowNo;       // 200 after a reset
extern std::int32_t ColumnNo;    // 10 after a reset
extern TColumnWidth ColumnWidth; // [0..ColumnNo], in design pixels
extern TTarvikfunction TableFunction;
extern TTableSelection TableSelection;

constexpr std::int32_t DefaultColumnWidth = 60;

// Sizes the table to RowNo + 1 by ColumnNo + 1, empties the data cells and numbers row 0 and
// column 0; the table formula is cleared.
void ResizeDataTable();
// Resizes to Rows x Cols, keeping the cells, the column widths and the table formula that fit.
void SetTableSize(std::int32_t Rows, std::int32_t Cols);
// Writes a data cell (1..RowNo, 1..ColumnNo); a number's text is its general-format value.
// Outside the data cells nothing happens.
void SetCell(std::int32_t Row, std::int32_t Col, const TValue& V, const QString& S);
// Reads any cell (0..RowNo, 0..ColumnNo) into R's effective flag and value, leaving R's dimension
// and Ivalue as the caller set them; outside the table R becomes an undefined real.
void GetCell(std::int32_t Row, std::int32_t Col, TValue& R);
