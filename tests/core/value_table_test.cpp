/*
 * Tests the value library's column statistics, quartiles, correlation, column sum of products and
 * cell lookups against a data table of 200 rows and 10 columns. The fixture refills the template
 * records and resizes the table before each test and again after it, so cells one test writes
 * never reach the next. Column fills a column from row 1, and Of and Qrtl call the library's
 * out-parameter routines and hand back the result. Most checks go through ExpectValue, which needs
 * a defined, one-dimensional value within 1e-15 of the expected one.
 */
#include "core/data_table.h"
#include "core/template_records.h"
#include "core/value_modes.h"
#include "core/value_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Both cell contents and the row, column and k arguments are passed as real values.
TValue R(Extended x) {
    return RealValue(x);
}

class ValueTable : public ::testing::Test {
protected:
    // RowNo and ColumnNo are set before ResizeDataTable. CellsAndCellsP relies on this size: row
    // 200 and column 10 exist, while row 201 and column 11 are undefined.
    void SetUp() override {
        FillTemplateRecords();
        RowNo = 200;
        ColumnNo = 10;
        ResizeDataTable();
    }
    // Rerunning SetUp clears the shared table. The constant-column test also calls SetUp itself,
    // to get an empty column 6 on each pass.
    void TearDown() override { SetUp(); }

    // Writes values down a column from row 1; NAN leaves a cell empty.
    static void Column(int c, std::vector<double> values) {
        // Entry i goes to row i + 1, and a NAN entry still uses up its row. So {1, NAN, 2} leaves
        // row 2 empty and puts 2 in row 3.
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!std::isnan(values[i])) SetCell(static_cast<int>(i) + 1, c, R(values[i]), "");
    }

    using Unary = void (*)(TValue, TValue&);
    // The column number is wrapped as a real value. Whether r is defined is left to the routine.
    static TValue Of(Unary f, Extended c) {
        TValue r;
        f(R(c), r);
        return r;
    }
    // Arguments go column first, then k.
    static TValue Qrtl(Extended c, Extended k) {
        TValue r;
        ValueQrtlC(R(c), R(k), r);
        return r;
    }
};

// The tolerance is absolute, so it is only as tight as intended for results near 1, such as
// sqrt(2) or 1.5.
void ExpectValue(const TValue& r, Extended expected, const char* what) {
    EXPECT_TRUE(r.effective) << what;
    EXPECT_EQ(r.dimension, 1) << what;
    EXPECT_NEAR(static_cast<double>(r.value), static_cast<double>(expected), 1e-15) << what;
}

// The five defined cells sit in rows 1, 3, 4, 6 and 7. The squared deviations from the mean 3 are
// 4+1+0+1+4 = 10, and 10/5 = 2, so StdvC divides by the count and gives sqrt(2). For the
// quartiles, k=0 is the minimum and k=4 the maximum. The quartile for k=1 is the median of {1,2},
// which is 1.5, and for k=3 it is the median of {4,5}, which is 4.5; the middle value 3 belongs to
// neither half.
TEST_F(ValueTable, StatisticsOfOneToFive) {
    Column(2, {1, NAN, 2, 3, NAN, 4, 5});
    ExpectValue(Of(ValueCountC, 2), 5, "CountC");
    ExpectValue(Of(ValueSumC, 2), 15, "SumC");
    ExpectValue(Of(ValueAverageC, 2), 3, "AverageC");
    ExpectValue(Of(ValueStdvC, 2), std::sqrt(2.0L), "StdvC");
    ExpectValue(Of(ValueMinC, 2), 1, "MinC");
    ExpectValue(Of(ValueMaxC, 2), 5, "MaxC");
    const Extended quartiles[] = {1, 1.5L, 3, 4.5L, 5};
    for (int k = 0; k <= 4; ++k) ExpectValue(Qrtl(2, k), quartiles[k], "QrtlC");
    ExpectValue(Qrtl(2, 2.4L), 3, "k 2.4 counts as 2");
    // k must lie in 0..4: 5, -1 and 1e30 are all undefined.
    EXPECT_FALSE(Qrtl(2, 5).effective);
    EXPECT_FALSE(Qrtl(2, -1).effective);
    EXPECT_FALSE(Qrtl(2, 1e30L).effective);
}

// The library sorts first. The sorted column 1..4 splits into {1,2} and {3,4}, giving 1.5, 2.5 and
// 3.5.
TEST_F(ValueTable, QuartilesOfEvenAndSmallCounts) {
    Column(2, {4, 3, 2, 1});
    ExpectValue(Qrtl(2, 1), 1.5L, "lower of four");
    ExpectValue(Qrtl(2, 2), 2.5L, "median of four");
    ExpectValue(Qrtl(2, 3), 3.5L, "upper of four");
    Column(3, {7});
    for (int k = 0; k <= 4; ++k) ExpectValue(Qrtl(3, k), 7, "one value is every quartile");
    // With two values each half is a single value, so the lower quartile is 5, the upper is 9 and
    // the median is their mean 7.
    Column(4, {9, 5});
    ExpectValue(Qrtl(4, 1), 5, "lower of two");
    ExpectValue(Qrtl(4, 2), 7, "median of two");
    ExpectValue(Qrtl(4, 3), 9, "upper of two");
    // Of the sorted values 1, 2 and 3, the middle value 2 is left out of both halves, so the
    // quartiles are 1 and 3.
    Column(5, {3, 1, 2});
    ExpectValue(Qrtl(5, 1), 1, "lower of three");
    ExpectValue(Qrtl(5, 3), 3, "upper of three");
}

// An empty column gives a count and a sum of 0, both defined. Every statistic that needs at least
// one value is undefined, including all five quartiles.
TEST_F(ValueTable, EmptyColumn) {
    ExpectValue(Of(ValueCountC, 4), 0, "CountC");
    ExpectValue(Of(ValueSumC, 4), 0, "SumC");
    for (Unary f : {ValueAverageC, ValueStdvC, ValueMinC, ValueMaxC})
        EXPECT_FALSE(Of(f, 4).effective);
    for (int k = 0; k <= 4; ++k) EXPECT_FALSE(Qrtl(4, k).effective) << k;
}

TEST_F(ValueTable, InvalidColumnsAreUndefined) {
    Column(1, {1, 2});
    // Column -1 and column 11 lie outside the table, 1e12 is far outside it, and -0.6 rounds to
    // -1.
    for (Extended c : {-1.0L, 11.0L, 1e12L, -0.6L}) {
        for (Unary f : {ValueCountC, ValueSumC, ValueAverageC, ValueStdvC, ValueMinC, ValueMaxC})
            EXPECT_FALSE(Of(f, c).effective) << static_cast<double>(c);
        EXPECT_FALSE(Qrtl(c, 2).effective);
    }
    TValue r;
    // An undefined argument, or a complex one even with a zero imaginary part, gives an undefined
    // count.
    ValueCountC(EmptyValue(1), r);
    EXPECT_FALSE(r.effective);
    ValueCountC(ComplexValue(1, 0), r);
    EXPECT_FALSE(r.effective);
    // Column numbers round to the nearest, halves to even; column 0 holds the row numbers.
    ExpectValue(Of(ValueCountC, 0.5L), RowNo, "0.5 is column 0");
    ExpectValue(Of(ValueCountC, 1.5L), 0, "1.5 is column 2");
    ExpectValue(Of(ValueCountC, 1.4L), 2, "1.4 is column 1");
}

// Each column holds 1 to 60 copies of a value that binary cannot hold exactly. The rounded mean
// must leave a deviation no larger than |v|·1e-8, and a single value must give a defined 0.
TEST_F(ValueTable, StandardDeviationOfAConstantColumnIsZero) {
    for (double v : {0.1, 0.7, 1e10 + 0.3, 123456.789, -3.3}) {
        for (int n = 1; n <= 60; ++n) {
            SetUp();
            Column(6, std::vector<double>(n, v));
            const TValue s = Of(ValueStdvC, 6);
            ASSERT_TRUE(s.effective) << v << " x " << n;
            EXPECT_LE(static_cast<double>(s.value), std::fabs(v) * 1e-8) << v << " x " << n;
        }
    }
}

// Column 4 lacks row 3, which column 1 has, so the pair is undefined instead of that row being
// skipped. Column 5 has no deviation, which would put a zero in the denominator, and this too is
// undefined.
TEST_F(ValueTable, Correlation) {
    Column(1, {1, 2, 3, 4, 5});
    Column(2, {2, 4, 6, 8, 10});
    Column(3, {5, 4, 3, 2, 1});
    Column(4, {1, 2, NAN, 4, 5});
    Column(5, {3, 3, 3, 3, 3});
    TValue r;
    ValueCorrelC(R(1), R(1), r);
    ExpectValue(r, 1, "with itself");
    ValueCorrelC(R(1), R(2), r);
    ExpectValue(r, 1, "proportional");
    ValueCorrelC(R(1), R(3), r);
    ExpectValue(r, -1, "reversed");
    ValueCorrelC(R(1), R(4), r);
    EXPECT_FALSE(r.effective) << "defined rows differ";
    ValueCorrelC(R(1), R(5), r);
    EXPECT_FALSE(r.effective) << "no deviation";
    ValueCorrelC(R(1), R(12), r);
    EXPECT_FALSE(r.effective) << "invalid column";
}

// Both columns are empty on row 3, so only rows 1, 2 and 4 count: 1·3 + 2·5 + 4·7 = 41. Column 3
// is empty on row 2 and filled on row 3, the opposite of column 1, so the result is undefined.
TEST_F(ValueTable, ColumnSumProduct) {
    Column(1, {1, 2, NAN, 4});
    Column(2, {3, 5, NAN, 7});
    Column(3, {3, NAN, 1});
    TValue r;
    ColumnSumProduct(R(1), R(2), r);
    ExpectValue(r, 3 + 10 + 28, "rows 1, 2 and 4");
    ColumnSumProduct(R(1), R(3), r);
    EXPECT_FALSE(r.effective);
}

// Row 0 yields the column number and column 0 yields the row number. 1.4 and 9.6 round to cell
// (1,10). Row 2147483648 does not fit in a 32-bit signed int and is undefined, as is any row
// outside 1..200.
TEST_F(ValueTable, CellsAndCellsP) {
    SetCell(1, 10, R(2.5L), "");
    SetCell(1, 9, R(-1), "");
    SetCell(200, 1, R(8), "");
    const struct {
        Extended row, col;
        bool defined;
        Extended value;
    } cells[] = {
        {0, 3, true, 3},          {5, 0, true, 5},
        {1, 10, true, 2.5L},      {200, 1, true, 8},
        {201, 1, false, 0},       {1, 11, false, 0},
        {-1, 1, false, 0},        {2, 2, false, 0},
        {1.4L, 9.6L, true, 2.5L}, {2147483648.0L, 1, false, 0},
    };
    for (const auto& c : cells) {
        TValue r;
        ValueCells(R(c.row), R(c.col), r);
        EXPECT_EQ(r.effective, c.defined)
            << static_cast<double>(c.row) << "," << static_cast<double>(c.col);
        // The dimension stays 1 even when the result is undefined.
        EXPECT_EQ(r.dimension, 1);
        if (c.defined) {
            EXPECT_EQ(r.value, c.value);
        }
    }
    // ValueCellsP pairs cell (row, col), as value, with the next column's cell, as Ivalue. Here
    // that is -1 from column 9 and 2.5 from column 10. Starting at column 10 needs column 11, so
    // the result is undefined but still two-dimensional.
    TValue p;
    ValueCellsP(R(1), R(9), p);
    EXPECT_TRUE(p.effective);
    EXPECT_EQ(p.dimension, 2);
    EXPECT_EQ(p.value, -1);
    EXPECT_EQ(p.Ivalue, 2.5L);
    ValueCellsP(R(1), R(10), p);
    EXPECT_FALSE(p.effective);
    EXPECT_EQ(p.dimension, 2);
    ValueCellsP(R(1), R(8), p);
    EXPECT_FALSE(p.effective) << "one cell empty";
    // On row 0 both parts are column numbers: 1 and 2.
    ValueCellsP(R(0), R(1), p);
    EXPECT_EQ(p.value, 1);
    EXPECT_EQ(p.Ivalue, 2);
}

TEST_F(ValueTable, ComplexModeTakesANearRealIndex) {
    SetCell(2, 3, R(6), "");
    // The fixture does not restore modes, so ComplexMode is set back before the check. With the
    // mode on, a row index whose imaginary part is 1e-18 counts as the real row 2.
    ComplexMode = true;
    TValue r;
    ValueCells(ComplexValue(2, 1e-18L), R(3), r);
    ComplexMode = false;
    ExpectValue(r, 6, "near-real row");
}

// Once GTable is emptied, cell lookup is undefined, yet the count is a defined 0. TearDown resizes
// the table again.
TEST_F(ValueTable, StatisticsBeforeTheTableIsSized) {
    GTable.clear();
    TValue r;
    ValueCells(R(1), R(1), r);
    EXPECT_FALSE(r.effective);
    ValueCountC(R(1), r);
    ExpectValue(r, 0, "no stored cell");
}

} // namespace
