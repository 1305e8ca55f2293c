// The arrangement the options dialog's data panel page edits, on its own.
#include "dialogs/panel_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Order = std::vector<int>;

BoundedArray<std::int32_t, 1, 8> Tops(std::initializer_list<std::int32_t> t) {
    BoundedArray<std::int32_t, 1, 8> tops{};
    int i = 1;
    for (std::int32_t v : t) tops[i++] = v;
    return tops;
}

BoundedArray<bool, 1, 8> AllVisible() {
    BoundedArray<bool, 1, 8> v{};
    for (int i = 1; i <= 8; ++i) v[i] = true;
    return v;
}

// The data panel's tops give the order; equal tops keep the panel numbers' order.
TEST(PanelOrder, FilledFromTheTops) {
    TPanelOrder o;
    o.Fill(Tops({500, 100, 800, 300, 100, 700, 600, 400}), AllVisible(), false);
    EXPECT_EQ(o.Order(), (Order{2, 5, 4, 8, 1, 7, 6, 3}));
    EXPECT_FALSE(o.Shown[0]);
    EXPECT_EQ(o.Position(3), 8);
    const auto tops = o.Tops();
    EXPECT_EQ(tops[2], 10001);
    EXPECT_EQ(tops[3], 10008);
}

TEST(PanelOrder, DropsAndMoves) {
    struct Case {
        const char* name;
        int source, target;
        Order order;
        int selected;
    };
    const Case cases[] = {
        {"on itself: selects only", 3, 3, {1, 2, 3, 4, 5, 6, 7, 8}, 3},
        {"from above: below the target", 2, 5, {1, 3, 4, 5, 2, 6, 7, 8}, 2},
        {"from below: above the target", 7, 3, {1, 2, 7, 3, 4, 5, 6, 8}, 7},
        {"onto the neighbour below", 4, 5, {1, 2, 3, 5, 4, 6, 7, 8}, 4},
        {"onto the tool-bar row: first", 6, TPanelOrder::ToolBarRow, {6, 1, 2, 3, 4, 5, 7, 8}, 6},
        {"outside any row: nothing", 6, TPanelOrder::Outside, {1, 2, 3, 4, 5, 6, 7, 8}, 0},
    };
    for (const Case& c : cases) {
        TPanelOrder o;
        o.Drop(c.source, c.target);
        EXPECT_EQ(o.Order(), c.order) << c.name;
        EXPECT_EQ(o.Selected(), c.selected) << c.name;
    }
}

TEST(PanelOrder, ArrowsAndClicks) {
    TPanelOrder o;
    o.MoveUp(); // nothing selected
    EXPECT_EQ(o.Order(), (Order{1, 2, 3, 4, 5, 6, 7, 8}));
    o.Click(1);
    o.MoveUp(); // the first row under the tool bar stays
    EXPECT_EQ(o.Order(), (Order{1, 2, 3, 4, 5, 6, 7, 8}));
    o.MoveDown();
    EXPECT_EQ(o.Order(), (Order{2, 1, 3, 4, 5, 6, 7, 8}));
    o.Click(8);
    o.MoveDown(); // the last stays
    EXPECT_EQ(o.Order().back(), 8);
    o.MoveUp();
    EXPECT_EQ(o.Order(), (Order{2, 1, 3, 4, 5, 6, 8, 7}));
    o.Click(8);
    EXPECT_EQ(o.Selected(), 0);
}

// "初期化" restores the design order and visibility: every row but the connected figures shown,
// nothing shown again.
TEST(PanelOrder, ResetAndColumns) {
    TPanelOrder o;
    o.Fill(Tops({8, 7, 6, 5, 4, 3, 2, 1}), BoundedArray<bool, 1, 8>{}, false);
    o.SetAllRedisplay(true);
    EXPECT_FALSE(o.Redisplay[TPanelOrder::NotesPanel]);
    EXPECT_TRUE(o.Redisplay[1]);
    o.Click(3);
    o.Reset();
    EXPECT_EQ(o.Order(), (Order{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(o.Selected(), 0);
    for (int i = 0; i <= 8; ++i) {
        EXPECT_EQ(o.Shown[std::size_t(i)], i != TPanelOrder::FiguresPanel) << i;
        EXPECT_FALSE(o.Redisplay[std::size_t(i)]) << i;
    }
    o.SetAllShown(false);
    for (bool shown : o.Shown) EXPECT_FALSE(shown);
}

} // namespace
