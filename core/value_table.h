// The formula language's access to the data table: single cells, adjacent cells as points, and
// population statistics of a column over the data rows 1..RowNo. Only defined cells count.
#pragma once

#include "core/numeric.h"
#include "core/tvalue.h"

#include <vector>

void ValueCells(TValue row, TValue column, TValue& r);
// The point (cell (row, column), cell (row, column + 1)).
void ValueCellsP(TValue row, TValue column, TValue& r);
void ValueCountC(TValue column, TValue& r);
void ValueSumC(TValue column, TValue& r);
void ValueAverageC(TValue column, TValue& r);
void ValueStdvC(TValue column, TValue& r);
void ValueCorrelC(TValue column1, TValue column2, TValue& r);
// k = 0 minimum, 1 lower quartile, 2 median, 3 upper quartile, 4 maximum.
void ValueQrtlC(TValue column, TValue k, TValue& r);
void ValueMaxC(TValue column, TValue& r);
void ValueMinC(TValue column, TValue& r);

// Σ cell(c1)·cell(c2) over the rows where both are defined; undefined when a row has only one.
void ColumnSumProduct(TValue c1, TValue c2, TValue& r);
// mode 0 the smallest, 1 the largest defined cell of the column.
void ColumnExtreme(TValue c, int mode, TValue& r);
// The defined cells of column c, sorted ascending; false for an invalid column or no cell.
bool SortedColumn(TValue c, std::vector<Extended>& list);
// The median of the sorted entries i..j, counted from 1.
Extended MedianOf(int i, int j, const std::vector<Extended>& list);
void SortExtended(std::vector<Extended>& list);
