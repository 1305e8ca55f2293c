/*
 * Tests the global document table. ResizeDataTable empties the table and numbers its headings.
 * SetCell and GetCell take the row first and touch only data cells, and SetTableSize keeps what
 * overlaps. The fixture sets RowNo to 200 and ColumnNo to 10 and resizes before and after each
 * test, so no test sees cells or sizes another left behind.
 */
#include "core/data_table.h"
#include "core/template_records.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TValue Real(Extended x) {
    // A value with dimension 1, x as its value, 0 as its second part and effective set, in the
    // field order the GetCell test below relies on.
    return TValue{1, x, 0, true};
}

class DataTable : public ::testing::Test {
protected:
    void SetUp() override {
        FillTemplateRecords();
        RowNo = 200;
        ColumnNo = 10;
        ResizeDataTable();
    }
    void TearDown() override { SetUp(); }

    // Fills every data cell with a value derived from its place, and every width.
    static void FillPattern() {
        for (int r = 1; r <= RowNo; ++r)
            for (int c = 1; c <= ColumnNo; ++c) SetCell(r, c, Real(r * 100 + c), QString());
        for (int c = 1; c <= ColumnNo; ++c) ColumnWidth[c] = 40 + c;
        // A non-empty formula shows which calls keep TableFunction: ResizeDataTable empties it,
        // SetTableSize keeps it.
        TableFunction.TextType = "x+y";
    }
};

TEST_F(DataTable, ResizeNumbersTheHeadingsAndEmptiesTheCells) {
    // 200 data rows and 10 data columns, plus the heading row and column 0.
    ASSERT_EQ(GTable.size(), 201u);
    ASSERT_EQ(GTable[0].size(), 11u);
    ASSERT_EQ(ColumnWidth.size(), 11u);
    TValue r;
    GetCell(0, 3, r);
    EXPECT_TRUE(r.effective);
    EXPECT_EQ(r.value, 3);
    EXPECT_EQ(GTable[0][3].str, "3");
    GetCell(57, 0, r);
    EXPECT_TRUE(r.effective);
    EXPECT_EQ(r.value, 57);
    GetCell(5, 5, r);
    EXPECT_FALSE(r.effective);
    EXPECT_EQ(GTable[5][5].str, "");
    EXPECT_EQ(ColumnWidth[1], DefaultColumnWidth);
    EXPECT_EQ(ColumnWidth[10], DefaultColumnWidth);
    EXPECT_EQ(TableSelection[1], 1);
    EXPECT_EQ(TableSelection[2], 2);
    EXPECT_EQ(TableSelection[3], 3);
    EXPECT_EQ(TableSelection[4], 1);
    EXPECT_TRUE(TableFunction.TextType.isEmpty());
    EXPECT_TRUE(TableFunction.visible);
}

TEST_F(DataTable, ResizeEmptiesEveryCellThatHeldSomething) {
    // Numbers, texts and leftovers of either in every cell, then the same, a smaller and a
    // larger size: every data cell reads back as never written.
    const struct {
        std::int32_t rows, columns;
    } sizes[] = {{200, 10}, {3, 2}, {250, 12}};
    for (const auto& size : sizes) {
        FillPattern();
        GTable[1][1] = TCell{false, 0, QStringLiteral("")};
        // An empty but non-null text, negative zero and NaN are leftovers that a check of == 0 or
        // isEmpty alone would miss; the asserts below also test the sign bit and isNull.
        GTable[2][2] = TCell{false, -0.0L, QString()};
        GTable[3][1] = TCell{false, std::numeric_limits<Extended>::quiet_NaN(), QString()};
        GTable[3][2].str = QStringLiteral("text");
        RowNo = size.rows;
        ColumnNo = size.columns;
        ResizeDataTable();
        for (int r = 1; r <= RowNo; ++r)
            for (int c = 1; c <= ColumnNo; ++c) {
                const TCell& cell = GTable[r][c];
                ASSERT_FALSE(cell.effective) << r << "," << c;
                ASSERT_TRUE(cell.value == 0 && !std::signbit(cell.value)) << r << "," << c;
                ASSERT_TRUE(cell.str.isNull()) << r << "," << c;
            }
        EXPECT_EQ(GTable[RowNo][0].str, QString::number(RowNo));
        EXPECT_EQ(GTable[0][ColumnNo].str, QString::number(ColumnNo));
    }
}

TEST_F(DataTable, SetCellWritesOnlyDataCells) {
    // Heading cells and places outside the 200 by 10 table; none may change, so the headings still
    // read 3.
    SetCell(0, 3, Real(9), "h");
    SetCell(3, 0, Real(9), "h");
    SetCell(201, 1, Real(9), "h");
    SetCell(1, 11, Real(9), "h");
    SetCell(-1, 1, Real(9), "h");
    TValue r;
    GetCell(0, 3, r);
    EXPECT_EQ(r.value, 3);
    GetCell(3, 0, r);
    EXPECT_EQ(r.value, 3);
    EXPECT_EQ(GTable[0][3].str, "3");

    SetCell(200, 10, Real(2.5L), "abc");
    EXPECT_TRUE(GTable[200][10].effective);
    EXPECT_EQ(GTable[200][10].value, 2.5L);
    // An effective value replaces the given text with the number's own text.
    EXPECT_EQ(GTable[200][10].str, "2.5");

    // With effective false the value is stored as 0 but the text is kept.
    SetCell(1, 1, TValue{1, 7, 0, false}, "abc");
    EXPECT_FALSE(GTable[1][1].effective);
    EXPECT_EQ(GTable[1][1].value, 0);
    EXPECT_EQ(GTable[1][1].str, "abc");
}

TEST_F(DataTable, NumberTextUsesAPointOnEveryLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German));
    SetCell(1, 1, Real(-1234.5L), QString());
    // The locale is put back before the check, so a failure does not leave German as the default
    // for later tests.
    QLocale::setDefault(saved);
    EXPECT_EQ(GTable[1][1].str, "-1234.5");
}

TEST_F(DataTable, GetCellKeepsDimensionAndSecondPart) {
    SetCell(2, 2, Real(4), QString());
    TValue r{2, 0, 7, false};
    GetCell(2, 2, r);
    EXPECT_EQ(r.dimension, 2);
    EXPECT_EQ(r.Ivalue, 7);
    EXPECT_TRUE(r.effective);
    EXPECT_EQ(r.value, 4);

    // Outside the table GetCell does not keep the dimension or second part as it does inside: it
    // gives a one-dimensional, zero, non-effective value.
    for (auto [row, col] : {std::pair{-1, 0}, {0, -1}, {201, 1}, {1, 11}}) {
        TValue o{2, 5, 7, true};
        GetCell(row, col, o);
        EXPECT_EQ(o.dimension, 1) << row << "," << col;
        EXPECT_EQ(o.value, 0);
        EXPECT_EQ(o.Ivalue, 0);
        EXPECT_FALSE(o.effective);
    }
}

TEST_F(DataTable, EnlargingKeepsEveryCellAndWidth) {
    FillPattern();
    SetTableSize(300, 12);
    EXPECT_EQ(RowNo, 300);
    EXPECT_EQ(ColumnNo, 12);
    ASSERT_EQ(GTable.size(), 301u);
    for (int r = 1; r <= 200; ++r)
        for (int c = 1; c <= 10; ++c) {
            ASSERT_TRUE(GTable[r][c].effective);
            ASSERT_EQ(GTable[r][c].value, r * 100 + c);
        }
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(ColumnWidth[c], 40 + c);
    EXPECT_EQ(ColumnWidth[11], DefaultColumnWidth);
    EXPECT_FALSE(GTable[201][1].effective);
    EXPECT_FALSE(GTable[1][11].effective);
    EXPECT_EQ(GTable[300][0].value, 300);
    EXPECT_EQ(GTable[0][12].value, 12);
    EXPECT_EQ(TableFunction.TextType, "x+y");
}

TEST_F(DataTable, ShrinkingKeepsTheOverlap) {
    FillPattern();
    SetTableSize(100, 5);
    ASSERT_EQ(GTable.size(), 101u);
    ASSERT_EQ(GTable[100].size(), 6u);
    for (int r = 1; r <= 100; ++r)
        for (int c = 1; c <= 5; ++c) ASSERT_EQ(GTable[r][c].value, r * 100 + c);
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(ColumnWidth[c], 40 + c);
    TValue v;
    GetCell(101, 1, v);
    EXPECT_FALSE(v.effective);
    // Growing again brings no old cell back.
    SetTableSize(200, 10);
    EXPECT_FALSE(GTable[150][3].effective);
    EXPECT_FALSE(GTable[3][8].effective);
    // 303 lies inside the 100 by 5 overlap and survives both resizes.
    EXPECT_EQ(GTable[3][3].value, 303);
}

TEST_F(DataTable, NegativeSizeGivesAnEmptyTableInsteadOfACrash) {
    SetTableSize(-5, -1);
    EXPECT_EQ(RowNo, 0);
    EXPECT_EQ(ColumnNo, 0);
    TValue v;
    // With no data rows or columns, reading cell 0,0 and then writing and reading 1,1 must neither
    // crash nor store anything.
    GetCell(0, 0, v);
    SetCell(1, 1, Real(1), QString());
    GetCell(1, 1, v);
    EXPECT_FALSE(v.effective);
}

} // namespace
