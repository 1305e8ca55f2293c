// Places of the function-like rows: hidden rows lift the rows after them, freed slots count for
// nothing, and a freed slot's row is shown again for the next object.
#include "datapanel/row_places.h"
#include "engine/token_codes.h"

#include <gtest/gtest.h>

namespace {

TEST(RowPlaces, HiddenRowsLiftTheRowsAfterThem) {
    struct Case {
        const char* what;
        std::vector<TRowSlot> rows;
        std::vector<int> sorder;
        int used, shown, firstFree;
    };
    const Case cases[] = {
        {"all shown", {{true, true, 1}, {true, true, 2}, {true, true, 3}}, {1, 2, 3}, 3, 3, 0},
        {"y2 hidden", {{true, true, 1}, {true, false, 2}, {true, true, 3}}, {1, 2, 2}, 3, 2, 0},
        {"display order differs from slot order",
         {{true, true, 3}, {true, false, 1}, {true, true, 2}},
         {2, 1, 1},
         3,
         2,
         0},
        {"two hidden", {{true, false, 1}, {true, false, 2}, {true, true, 3}}, {1, 1, 1}, 3, 1, 0},
        // A row hidden and then freed does not count as hidden.
        {"hidden then freed, order cleared",
         {{true, true, 1}, {false, false, 0}, {true, true, 2}},
         {1, 0, 2},
         2,
         2,
         2},
        // A slot with a place but no row (its formula did not compile) leaves no gap.
        {"hidden then freed, order left over",
         {{true, true, 1}, {false, false, 2}, {true, true, 3}},
         {1, 2, 2},
         2,
         2,
         2},
        {"first slot not compiled", {{false, true, 1}, {true, true, 2}}, {1, 1}, 1, 1, 1},
        {"not compiled before a hidden row",
         {{false, true, 1}, {true, false, 2}, {true, true, 3}},
         {1, 1, 1},
         2,
         1,
         1},
        {"used row without a place", {{true, false, 0}, {true, true, 1}}, {0, 1}, 2, 2, 0},
        {"empty list", {{false, true, 0}, {false, true, 0}}, {0, 0}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TRowPlaces p = RowPlaces(c.rows);
        EXPECT_EQ(p.sorder, c.sorder);
        EXPECT_EQ(p.used, c.used);
        EXPECT_EQ(p.shown, c.shown);
        EXPECT_EQ(p.firstFree, c.firstFree);
    }
}

TEST(RowPlaces, FreedSlotShowsItsRowAgain) {
    TRowListState<3> rows;
    rows.DataVisible.fill(false);
    rows.order[1] = 1;
    ShowFreeRows(rows, {true, false, false});
    EXPECT_FALSE(rows.DataVisible[1]); // still in use: the user's choice stays
    EXPECT_TRUE(rows.DataVisible[2]);
    EXPECT_TRUE(rows.DataVisible[3]);

    const auto list = RowSlots(rows, {true, false});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0].inUse);
    EXPECT_FALSE(list[0].visible);
    EXPECT_EQ(list[0].order, 1);
    EXPECT_FALSE(list[2].inUse); // beyond the given flags: free
}

} // namespace

namespace {

class PntRows : public ::testing::Test {
protected:
    BoundedArray<TPointFunction, 1, MaxPoints> pts{};
    TRowListState<MaxPoints> rows{};

    void SetUp() override {
        rows.DataVisible.fill(true);
        pts[MaxPoints].kind = pkPoint; // the plain origin
        pts[MaxPoints].PColorNo = 0xFFFFFF;
    }
    void Use(int n, std::uint8_t kind, int order) {
        pts[n].kind = kind;
        rows.order[n] = order;
    }
    std::pair<TPntPanel, int> At(const TPntRowPlaces& r, int n) {
        const auto i = static_cast<std::size_t>(n - 1);
        return {r.panel[i], r.place[i]};
    }
};

TEST_F(PntRows, EachPanelNumbersItsRowsByDisplayOrder) {
    Use(1, pkPoint, 2);
    Use(2, pkCircle, 1);
    Use(3, pkPolarCurve, 3);
    Use(4, pkParametricCurve, 5);
    Use(5, pkPointSequence, 4);
    Use(6, pkParametricCurve, 6);
    rows.DataVisible[6] = false;
    TPntRowPlaces r = PntRowPlaces(pts, rows);
    EXPECT_EQ(At(r, 1), std::pair(TPntPanel::Points, 2));
    EXPECT_EQ(At(r, 2), std::pair(TPntPanel::Points, 1));
    EXPECT_EQ(At(r, 3), std::pair(TPntPanel::Curves, 1));
    EXPECT_EQ(At(r, 4), std::pair(TPntPanel::Curves, 3));
    EXPECT_EQ(At(r, 5), std::pair(TPntPanel::Curves, 2));
    EXPECT_EQ(At(r, 6), std::pair(TPntPanel::None, 0));         // hidden by the user
    EXPECT_EQ(At(r, 7), std::pair(TPntPanel::None, 0));         // empty
    EXPECT_EQ(At(r, MaxPoints), std::pair(TPntPanel::None, 0)); // the plain origin
    EXPECT_EQ(r.points, 2);
    EXPECT_EQ(r.curves, 3);

    // A point that becomes a polar curve moves to the curves panel, keeping its order.
    pts[1].kind = pkPolarCurve;
    r = PntRowPlaces(pts, rows);
    EXPECT_EQ(At(r, 1), std::pair(TPntPanel::Curves, 1));
    EXPECT_EQ(At(r, 3), std::pair(TPntPanel::Curves, 2));
    EXPECT_EQ(At(r, 2), std::pair(TPntPanel::Points, 1));

    // An origin with a label is a row of its own.
    pts[MaxPoints].LabelPos = 3;
    rows.order[MaxPoints] = 9;
    EXPECT_EQ(At(PntRowPlaces(pts, rows), MaxPoints), std::pair(TPntPanel::Points, 2));
}

TEST_F(PntRows, AddingStopsWhenEverySlotButTheOriginIsUsed) {
    for (int n = 1; n <= MaxPoints - 2; ++n) Use(n, pkPoint, n);
    TPntRowPlaces r = PntRowPlaces(pts, rows);
    EXPECT_EQ(r.used, 20);
    EXPECT_TRUE(r.canAdd);
    Use(MaxPoints - 1, pkCircle, 21);
    r = PntRowPlaces(pts, rows);
    EXPECT_EQ(r.used, 21);
    EXPECT_FALSE(r.canAdd);
}

TEST(UsrRowCaption, ArgumentsFollowTheTokensUsed) {
    struct Case {
        int n;
        std::u16string exec;
        QString caption;
    };
    const Case cases[] = {
        {1, {tk::x, tk::x, tk::Plus}, " f(x)="},
        {2, {tk::y}, " g(x,y)="},
        {3, {tk::X}, " h(x,y)="},
        {4, {tk::r}, " f1(x,y)="},
        {5, {tk::Theta}, " f2(x,y)="},
        {6, {tk::z, tk::y}, " f3(x,y,z)="},
        {7, {tk::w}, " f4(x,y,z,w)="},
        {8, {tk::Y, tk::z}, " f5(x,y,z,w)="},
        {1, {}, " f(x)="},
    };
    for (const Case& c : cases) EXPECT_EQ(UsrRowCaption(c.n, c.exec), c.caption);
}

} // namespace
