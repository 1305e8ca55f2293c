/*
 * Reads cells of the global table GTable and computes column statistics over rows 1..RowNo.
 * TableIndex validates the row and column arguments, and DefinedCell skips cells that are missing
 * or undefined. Sums, counts and the sum of products feed the mean, the population standard
 * deviation and the correlation. Quartiles come from a sorted copy of the column.
 */
#include "core/value_table.h"

#include "core/data_table.h"
#include "core/tvalue_arith.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A row or column argument: a defined real below 2147483647 in magnitude, rounded, in 0..limit.
bool TableIndex(TValue a, std::int32_t limit, std::int32_t& index) {
    // The magnitude test keeps the cast to int32 in range, and a NaN fails it as well.
    if (NotRealArg(a) || !(std::fabs(a.value) < 2147483647.0L)) return false;
    index = static_cast<std::int32_t>(Round(a.value));
    // Index 0 is accepted; limit is RowNo, ColumnNo, or 4 for quartiles.
    return index >= 0 && index <= limit;
}

bool ColumnIndex(TValue a, std::int32_t& c) {
    return TableIndex(a, ColumnNo, c);
}

// The cell when the table holds it; the table stays empty until it is first sized.
const TCell* CellAt(std::int32_t row, std::int32_t col) {
    // A row or column beyond the table's current size yields no cell instead of an out-of-range
    // access.
    if (row > GTable.High() || col > GTable[row].High()) return nullptr;
    return &GTable[row][col];
}

const TCell* DefinedCell(std::int32_t row, std::int32_t col) {
    const TCell* cell = CellAt(row, col);
    return cell && cell->effective ? cell : nullptr;
}

} // namespace

void ValueCells(TValue row, TValue column, TValue& r) {
    r = EmptyValue(1);
    std::int32_t i, c;
    if (!TableIndex(row, RowNo, i) || !ColumnIndex(column, c)) return;
    if (const TCell* cell = DefinedCell(i, c)) r = RealValue(cell->value);
}

void ValueCellsP(TValue row, TValue column, TValue& r) {
    r = EmptyValue(2);
    std::int32_t i, c;
    // The second coordinate comes from column c + 1, so c must stay below ColumnNo.
    if (!TableIndex(row, RowNo, i) || !ColumnIndex(column, c) || c + 1 > ColumnNo) return;
    const TCell* x = DefinedCell(i, c);
    const TCell* y = DefinedCell(i, c + 1);
    // If either cell is undefined, the pair stays empty.
    if (x && y) r = ComplexValue(x->value, y->value);
}

void ValueCountC(TValue column, TValue& r) {
    r = EmptyValue(1);
    std::int32_t c;
    if (!ColumnIndex(column, c)) return;
    std::int32_t n = 0;
    // Row 0 is never counted; every column statistic starts at row 1.
    for (std::int32_t row = 1; row <= RowNo; ++row)
        if (DefinedCell(row, c)) ++n;
    r = RealValue(n);
}

void ValueSumC(TValue column, TValue& r) {
    r = EmptyValue(1);
    std::int32_t c;
    if (!ColumnIndex(column, c)) return;
    Extended sum = 0;
    for (std::int32_t row = 1; row <= RowNo; ++row)
        if (const TCell* cell = DefinedCell(row, c)) sum += cell->value;
    SetRanged(r, 1, sum, 0);
}

void ValueAverageC(TValue column, TValue& r) {
    TValue sum, count;
    ValueSumC(column, sum);
    ValueCountC(column, count);
    // The mean is sum / count, so cells 2, 4 and 9 give 15 / 3 = 5.
    r = DivValues(sum, count);
}

void ColumnSumProduct(TValue c1, TValue c2, TValue& r) {
    r = EmptyValue(1);
    std::int32_t a, b;
    if (!ColumnIndex(c1, a) || !ColumnIndex(c2, b)) return;
    Extended sum = 0;
    for (std::int32_t row = 1; row <= RowNo; ++row) {
        const TCell* x = DefinedCell(row, a);
        const TCell* y = DefinedCell(row, b);
        // Rows empty in both columns are skipped, but a row with only one defined cell leaves the
        // whole result empty.
        if (!x && !y) continue;
        if (!x || !y) return;
        sum += x->value * y->value;
    }
    SetRanged(r, 1, sum, 0);
}

void ValueStdvC(TValue column, TValue& r) {
    r = EmptyValue(1);
    TValue n, sum, squares;
    ValueCountC(column, n);
    ValueSumC(column, sum);
    ColumnSumProduct(column, column, squares);
    const TValue m = DivValues(sum, n);
    // The population variance is E[x^2] - E[x]^2: cells 1, 2 and 3 give 14/3 - 4 = 2/3, so the
    // deviation is about 0.816.
    const TValue v = SubValues(DivValues(squares, n), MulValues(m, m));
    if (!v.effective) return;
    // The variance is never negative; a negative one is rounding on a (nearly) constant column.
    r = RealValue(v.value > 0 ? std::sqrt(v.value) : 0);
}

void ValueCorrelC(TValue column1, TValue column2, TValue& r) {
    TValue sumProduct, n, m1, m2, s1, s2;
    ColumnSumProduct(column1, column2, sumProduct);
    ValueCountC(column1, n);
    ValueAverageC(column1, m1);
    ValueAverageC(column2, m2);
    ValueStdvC(column1, s1);
    ValueStdvC(column2, s2);
    // The covariance is E[xy] - E[x]E[y], using the row count of column1, and it is divided by the
    // product of the two deviations.
    const TValue cov = SubValues(DivValues(sumProduct, n), MulValues(m1, m2));
    r = DivValues(cov, MulValues(s1, s2));
}

void ColumnExtreme(TValue c, int mode, TValue& r) {
    r = EmptyValue(1);
    std::int32_t col;
    if (!ColumnIndex(c, col)) return;
    for (std::int32_t row = 1; row <= RowNo; ++row) {
        const TCell* cell = DefinedCell(row, col);
        if (!cell) continue;
        // mode 0 keeps a smaller value and any other mode a larger one; the first defined cell
        // seeds the result.
        if (!r.effective || (mode == 0 ? cell->value < r.value : cell->value > r.value))
            r = RealValue(cell->value);
    }
}

void ValueMaxC(TValue column, TValue& r) {
    ColumnExtreme(column, 1, r);
}

void ValueMinC(TValue column, TValue& r) {
    ColumnExtreme(column, 0, r);
}

void SortExtended(std::vector<Extended>& list) {
    std::sort(list.begin(), list.end());
}

bool SortedColumn(TValue c, std::vector<Extended>& list) {
    list.clear();
    std::int32_t col;
    if (!ColumnIndex(c, col)) return false;
    for (std::int32_t row = 1; row <= RowNo; ++row)
        if (const TCell* cell = DefinedCell(row, col)) list.push_back(cell->value);
    // A column without defined cells returns false, so the quartiles never index an empty list.
    if (list.empty()) return false;
    SortExtended(list);
    return true;
}

Extended MedianOf(int i, int j, const std::vector<Extended>& list) {
    // For 1-based i..j, the two indices coincide when the count is odd and are the two middles
    // when it is even: i=1, j=4 averages entries 2 and 3.
    return (list.at((i + j) / 2 - 1) + list.at((i + j + 1) / 2 - 1)) / 2;
}

void ValueQrtlC(TValue column, TValue k, TValue& r) {
    r = EmptyValue(1);
    std::int32_t K;
    if (!TableIndex(k, 4, K)) return;
    // K 0 and 4 skip the sort and reuse the column minimum and maximum.
    if (K == 0) return ValueMinC(column, r);
    if (K == 4) return ValueMaxC(column, r);
    // Kept between calls: a formula may take quartiles for every pixel column.
    static std::vector<Extended> list;
    // SortedColumn clears list first, so values from an earlier call never enter this result.
    if (!SortedColumn(column, list)) return;
    const int n = static_cast<int>(list.size());
    Extended q;
    // The lower quartile is the median of the first n/2 entries, and the upper one the median of
    // the entries from (n+3)/2 on: for n=5 these are 1..2 and 4..5, which leaves out the middle.
    if (n == 1)
        q = list[0]; // the single value is every quartile
    else if (K == 1)
        q = MedianOf(1, n / 2, list);
    else if (K == 2)
        q = MedianOf(1, n, list);
    else
        q = MedianOf((n + 3) / 2, n, list);
    SetRanged(r, 1, q, 0);
}
