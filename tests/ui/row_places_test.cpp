// Places of the function-like rows: hidden rows lift the rows after them, freed slots count for
// nothing, and a freed slot's row is shown again for the next object.
#include "datapanel/row_places.h"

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
        // A row hidden and then freed must not lift the others (the first one over the head).
        {"hidden then freed, order cleared",
         {{true, true, 1}, {false, false, 0}, {true, true, 2}},
         {1, 0, 2},
         2,
         2,
         2},
        {"hidden then freed, order left over",
         {{true, true, 1}, {false, false, 2}, {true, true, 3}},
         {1, 2, 3},
         2,
         2,
         2},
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
