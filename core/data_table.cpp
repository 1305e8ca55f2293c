#include "core/data_table.h"

#include "core/float_text.h"
#include "core/template_records.h"

#include <algorithm>
#include <cmath>
#include <vector>

TGTable GTable;
std::int32_t RowNo = 200;
std::int32_t ColumnNo = 10;
TColumnWidth ColumnWidth;
TTarvikfunction TableFunction;
TTableSelection TableSelection;

namespace {

bool IsDataCell(std::int32_t Row, std::int32_t Col) {
    return Row >= 1 && Row <= RowNo && Col >= 1 && Col <= ColumnNo;
}

// Also checked against the table itself, which stays empty until the first ResizeDataTable.
bool IsStoredCell(const TGTable& table, std::int32_t Row, std::int32_t Col) {
    return Row >= 0 && Row <= table.High() && Col >= 0 && Col <= table[Row].High();
}

// The text of a row or column number, made once and shared by every table of that size.
const QString& NumberText(std::int32_t n) {
    static std::vector<QString> texts;
    while (texts.size() <= static_cast<std::size_t>(n))
        texts.push_back(QString::number(static_cast<std::int32_t>(texts.size())));
    return texts[static_cast<std::size_t>(n)];
}

TCell NumberCell(std::int32_t n) {
    return TCell{true, static_cast<Extended>(n), NumberText(n)};
}

} // namespace

void ResizeDataTable() {
    // A size read from a damaged file or typed below zero must not size the table negatively.
    RowNo = std::max(RowNo, 0);
    ColumnNo = std::max(ColumnNo, 0);
    GTable.resize(static_cast<std::size_t>(RowNo) + 1);
    for (auto& row : GTable) row.resize(static_cast<std::size_t>(ColumnNo) + 1);
    ColumnWidth.resize(static_cast<std::size_t>(ColumnNo) + 1);

    for (std::int32_t r = 1; r <= RowNo; ++r) {
        DynArray<TCell>& row = GTable[r];
        row[0] = NumberCell(r);
        // Cells the resize made are empty already: only those holding something are cleared,
        // which spares rewriting every cell of a large table.
        for (auto cell = row.begin() + 1; cell != row.end(); ++cell)
            if (cell->effective || cell->value != 0 || std::signbit(cell->value) ||
                !cell->str.isNull())
                *cell = TCell{};
    }
    for (std::int32_t c = 1; c <= ColumnNo; ++c) GTable[0][c] = NumberCell(c);
    TableFunction = BlankFunction;
    TableSelection[1] = 1;
    TableSelection[2] = 2;
    TableSelection[3] = 3;
    TableSelection[4] = 1;
    for (std::int32_t c = 1; c <= ColumnNo; ++c) ColumnWidth[c] = DefaultColumnWidth;
}

void SetTableSize(std::int32_t Rows, std::int32_t Cols) {
    const TGTable oldTable = GTable;
    const TColumnWidth oldWidths = ColumnWidth;
    const TTarvikfunction oldFunction = TableFunction;
    const std::int32_t oldRows = RowNo;
    const std::int32_t oldCols = ColumnNo;
    RowNo = Rows;
    ColumnNo = Cols;
    ResizeDataTable();
    const std::int32_t rows = std::min(RowNo, oldRows);
    const std::int32_t cols = std::min(ColumnNo, oldCols);
    for (std::int32_t r = 1; r <= rows; ++r)
        for (std::int32_t c = 1; c <= cols; ++c)
            if (IsStoredCell(oldTable, r, c)) GTable[r][c] = oldTable[r][c];
    for (std::int32_t c = 1; c <= cols && c <= oldWidths.High(); ++c) ColumnWidth[c] = oldWidths[c];
    TableFunction = oldFunction;
}

void SetCell(std::int32_t Row, std::int32_t Col, const TValue& V, const QString& S) {
    if (!IsDataCell(Row, Col) || !IsStoredCell(GTable, Row, Col)) return;
    TCell& cell = GTable[Row][Col];
    cell.effective = V.effective;
    cell.value = V.effective ? V.value : 0;
    // The text of a number always uses '.', so the table reads back the same on every locale.
    cell.str = V.effective ? FormatGeneral(V.value) : S;
}

void GetCell(std::int32_t Row, std::int32_t Col, TValue& R) {
    if (Row < 0 || Row > RowNo || Col < 0 || Col > ColumnNo || !IsStoredCell(GTable, Row, Col)) {
        R = EmptyValue(1);
        return;
    }
    const TCell& cell = GTable[Row][Col];
    R.effective = cell.effective;
    R.value = cell.value;
}
