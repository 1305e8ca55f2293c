// The data panel's layout arithmetic: row and panel metrics at two magnifications, the stacking
// of the kind panels, and the placement of the panel beside the graph window.
#include "core/ui_scale.h"
#include "core/window_offsets.h"
#include "datapanel/panel_layout.h"
#include "datapanel/prm_list.h"

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

class PanelLayout : public ::testing::Test {
protected:
    void TearDown() override {
        SetDisplayScale(1, 1);
        ResetTextSizes();
        SetPanelRowHeights();
    }
};

TEST_F(PanelLayout, MetricsFollowTheMagnification) {
    struct Case {
        Extended scale;
        int rowHeight, rowTop3, pntRowTop3, segRowTop2, prmRowTop3, head, rows2, pnt0, pnt2,
            seg3, prm2;
    };
    // Text size 12: rows of 36 pixels at 1, 3 * Scaled(12) = 54 at 1.5. Parameter rows 20 high,
    // a bottom strip of 28.
    const Case cases[] = {
        {1, 36, 28 + 72, 25 + 72, 23 * 2 + 4, 26 + 40, 7 + 28, 7 + 64 + 36, 25 + 4 + 3,
         25 + 36 + 36 + 4, 23 + 73 + 4, 30 + 40 + 28},
        // Halves round to even: Scaled(23) = 34, Scaled(7) = 10, Scaled(3) = 4.
        {1.5L, 54, 42 + 108, 38 + 108, 34 * 2 + 4, 39 + 40, 10 + 42, 10 + 96 + 54, 38 + 4 + 4,
         38 + 54 + 54 + 4, 34 + 106 + 4, 45 + 40 + 28},
    };
    for (const Case& c : cases) {
        SetDisplayScale(c.scale, c.scale);
        ResetTextSizes();
        SetPanelRowHeights();
        SCOPED_TRACE(double(c.scale));
        EXPECT_EQ(PanelRowHeight, c.rowHeight);
        EXPECT_EQ(PanelRowHeightPlain, 36);
        EXPECT_EQ(RowTop(3), c.rowTop3);
        EXPECT_EQ(PntRowTop(3), c.pntRowTop3);
        EXPECT_EQ(SegRowTop(2), c.segRowTop2);
        EXPECT_EQ(PrmRowTop(3, 20), c.prmRowTop3);
        EXPECT_EQ(PanelHeightFor(0), c.head); // the head alone
        EXPECT_EQ(PanelHeightFor(2), c.rows2);
        EXPECT_EQ(PntPanelHeight(0), c.pnt0);
        EXPECT_EQ(PntPanelHeight(2), c.pnt2);
        EXPECT_EQ(SegPanelHeight(3), c.seg3);
        EXPECT_EQ(PrmPanelHeight(2, 20, 28), c.prm2);
    }
}

// The parameter rows grow with the rest of the panel: their text, height and edits follow the
// magnification as their buttons do (at 1.5 their text stayed at its 1:1 size).
TEST_F(PanelLayout, ParameterRowsFollowTheMagnification) {
    const QFont font = QApplication::font();
    SetDisplayScale(1, 1);
    ResetTextSizes();
    const TPrmRowMetrics one = PrmRowMetrics(font);
    EXPECT_EQ(one.letterFontSize, 14);
    EXPECT_EQ(one.valueFontSize, 13);
    EXPECT_EQ(one.stepFontSize, 12);
    SetDisplayScale(1.5L, 1.5L);
    ResetTextSizes();
    const TPrmRowMetrics big = PrmRowMetrics(font);
    EXPECT_EQ(big.letterFontSize, 22);
    EXPECT_EQ(big.valueFontSize, 20);
    EXPECT_EQ(big.stepFontSize, 18);
    EXPECT_EQ(big.buttonWidth, 38);
    for (const auto& [what, at1, at15] : {std::tuple{"height", one.height, big.height},
                                          std::tuple{"value edit", one.valueWidth, big.valueWidth},
                                          std::tuple{"step edit", one.stepWidth, big.stepWidth},
                                          std::tuple{"name", one.letterWidth, big.letterWidth}})
        EXPECT_GE(at15, at1 * 1.35) << what;
}

TEST(PanelStacking, OrdersVisiblePanelsByKeyLowerNumberFirstOnTies) {
    BoundedArray<std::int32_t, 1, KindPanels> keys{};
    BoundedArray<bool, 1, KindPanels> visible{};
    struct Case {
        std::array<std::int32_t, 8> keys;
        std::array<bool, 8> visible;
        std::vector<int> order;
    };
    const Case cases[] = {
        // Creation: 10000 + i, connected figures hidden.
        {{10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008},
         {true, true, true, true, true, true, true, false},
         {1, 2, 3, 4, 5, 6, 7}},
        // Keys above 4000 order like any others; equal keys keep the panel numbers' order.
        {{9000, 100, 4500, 100, 20000, 0, 4001, 50},
         {true, true, true, true, true, true, true, true},
         {6, 8, 2, 4, 7, 3, 1, 5}},
        {{300, 200, 100, 0, 0, 0, 0, 0}, {true, false, true, false, false, false, false, false},
         {3, 1}},
    };
    for (const Case& c : cases) {
        for (int i = 1; i <= KindPanels; ++i) {
            keys[i] = c.keys[i - 1];
            visible[i] = c.visible[i - 1];
        }
        EXPECT_EQ(PanelStackOrder(keys, visible), c.order);
    }
}

// A 1920 x 1080 monitor with a task bar of 40 at the bottom; graph 800 x 700 (client 640), panel
// 300 x 700.
class Placement : public ::testing::Test {
protected:
    TMonitorArea m{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), 40};
    TWindowPlacement At(QPoint graph, QPoint panel, bool graphIsLeft = true,
                        QPoint offset = {}) const {
        TWindowPlacement w;
        w.graph = QRect(graph, QSize(800, 700));
        w.graphClientHeight = 640;
        w.panel = QRect(panel, QSize(300, 700));
        w.graphIsLeft = graphIsLeft;
        w.panelOffset = offset;
        return w;
    }
};

TEST_F(Placement, MovedPanelSnapsToTheGraphTopWithinAHundredPixels) {
    struct Case {
        QPoint panel;
        QPoint expected;
        QPoint offset;
    };
    const Case cases[] = {
        {{950, 150}, {900, 100}, {0, 0}},   // a gap to the right closes, 50 below snaps
        {{950, 199}, {900, 100}, {0, 0}},   // 99 below still snaps
        {{950, 200}, {900, 200}, {0, 100}}, // 100 below keeps its own top
        {{880, 250}, {880, 250}, {-20, 150}}, // overlapping the graph keeps its overlap
    };
    for (const Case& c : cases) {
        const TWindowPlacement r = PlaceBesideGraph(At({100, 100}, c.panel), m, true, false);
        EXPECT_EQ(r.panel.topLeft(), c.expected) << c.panel.x() << "," << c.panel.y();
        EXPECT_EQ(r.panelOffset, c.offset) << c.panel.x() << "," << c.panel.y();
        EXPECT_TRUE(r.graphIsLeft);
        EXPECT_EQ(r.graph.topLeft(), QPoint(100, 100));
    }
}

TEST_F(Placement, MovedGraphCarriesThePanelAtItsOffset) {
    TWindowPlacement r = PlaceBesideGraph(At({300, 50}, {0, 0}, true, {-10, 0}), m, false, false);
    EXPECT_EQ(r.panel.topLeft(), QPoint(1090, 50));
    EXPECT_EQ(r.panelOffset, QPoint(-10, 0));
    // Graph on the right: the panel stands left of it.
    r = PlaceBesideGraph(At({600, 50}, {0, 0}, false, {0, 0}), m, false, false);
    EXPECT_EQ(r.panel.topLeft(), QPoint(300, 50));
    EXPECT_FALSE(r.graphIsLeft);
    EXPECT_EQ(r.panelOffset, QPoint(0, 0));
}

TEST_F(Placement, PanelPastTheWorkAreaIsPulledBackAndStretched) {
    const TWindowPlacement r = PlaceBesideGraph(At({1000, 100}, {0, 0}), m, false, false);
    EXPECT_EQ(r.panel.left(), 1920 - 300); // its right edge on the work area's
    EXPECT_EQ(r.panel.top(), 100 + 60);    // at the graph's client top
    EXPECT_EQ(r.panel.bottom(), 1039);     // ending at the work area's bottom
    EXPECT_EQ(r.panelOffset.x(), 0);
    EXPECT_FALSE(r.graphIsLeft == false);
}

// Left of a graph window near the work area's left edge, or maximised, the panel stays wholly on
// the work area, on the graph window's left; pulled back from past the edge it lies over the graph
// window below its caption, down to the work area's bottom, as at the right edge, and once the
// graph window leaves the edge the panel is beside it again. Its offset here is a gap of 10.
TEST_F(Placement, APanelLeftOfTheGraphStaysOnTheWorkArea) {
    const struct {
        int graphLeft;
        bool panelMoved;
        int panelLeft, offset, leftOfGraphAt600;
        bool atEdge;
    } cases[] = {
        {310, false, 0, -10, 290, false}, // at the work area's left edge
        {309, false, 0, 0, 300, true},    // a pixel past it: pulled back
        {0, false, 0, 0, 300, true},      // a maximised graph window
        {-5, false, 0, 0, 300, true},     // a graph window partly off the screen
        {310, true, 0, -10, 290, false},  // the panel dragged to the edge
        {309, true, 0, 0, 300, true},     // the panel dragged a pixel past the edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.graphLeft) + (c.panelMoved ? ", panel moved" : ""));
        const QPoint panel(c.graphLeft - 300 - 10, 100);
        const TWindowPlacement r =
            PlaceBesideGraph(At({c.graphLeft, 100}, panel, false, {-10, 0}), m, c.panelMoved, false);
        EXPECT_EQ(r.panel.left(), c.panelLeft);
        EXPECT_EQ(r.panelOffset.x(), c.offset);
        EXPECT_FALSE(r.graphIsLeft);
        EXPECT_EQ(r.panel.top(), c.atEdge ? 100 + 60 : 100);      // at the graph's client top
        EXPECT_EQ(r.panel.bottom(), c.atEdge ? 1039 : 100 + 699); // ending at the work area's bottom
        TWindowPlacement moved = r;
        moved.graph.moveLeft(600);
        EXPECT_EQ(PlaceBesideGraph(moved, m, false, false).panel.left(), c.leftOfGraphAt600);
    }
}

// Lying over the graph window at either edge, the panel stands below the graph's caption and its
// tabs and tool bar where they are shown.
TEST_F(Placement, OverTheGraphThePanelLeavesTheTabsUncovered) {
    const struct {
        const char* edge;
        int graphLeft;
        bool graphIsLeft;
        int palette;
    } cases[] = {
        {"right edge", 1000, true, 62},
        {"right edge, no palette", 1000, true, 0},
        {"left edge", 0, false, 62},
        {"left edge, no palette", 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        TWindowPlacement w = At({c.graphLeft, 100}, {0, 100}, c.graphIsLeft);
        w.graphPaletteHeight = c.palette;
        const TWindowPlacement r = PlaceBesideGraph(w, m, false, false);
        EXPECT_EQ(r.panel.top(), 100 + 60 + c.palette);
        EXPECT_EQ(r.panel.bottom(), 1039);
        EXPECT_EQ(r.panelOffset.x(), 0);
    }
}

// Beside the graph window the panel keeps its height while it ends on the work area (bottom 1040);
// a pixel past, it is as high as the graph window again, and lifted when even that passes. Never
// higher than the work area.
TEST_F(Placement, BesideTheGraphThePanelEndsOnTheWorkArea) {
    const struct {
        int graphTop, graphHeight, panelHeight, offsetY;
        int top, height;
    } cases[] = {
        {100, 700, 940, 0, 100, 940},   // ending on the work area's bottom
        {100, 700, 941, 0, 100, 700},   // a pixel past: the graph window's height
        {340, 700, 700, 0, 340, 700},   // both at the bottom
        {100, 700, 600, 340, 440, 600}, // lower than the graph window, ending at the bottom
        {100, 700, 600, 341, 440, 600}, // a pixel past: lifted
        {100, 700, 701, 340, 340, 700},
        {0, 1100, 1100, 0, 0, 1040}, // a graph window higher than the work area
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.graphTop) + ", " + std::to_string(c.panelHeight) + ", " +
                     std::to_string(c.offsetY));
        for (const bool graphIsLeft : {true, false}) {
            TWindowPlacement w = At({600, c.graphTop}, {0, 0}, graphIsLeft, {0, c.offsetY});
            w.graph.setHeight(c.graphHeight);
            w.graphClientHeight = c.graphHeight - 60;
            w.panel.setHeight(c.panelHeight);
            const TWindowPlacement r = PlaceBesideGraph(w, m, false, false);
            EXPECT_EQ(r.panel.left(), graphIsLeft ? 1400 : 300);
            EXPECT_EQ(r.panel.top(), c.top);
            EXPECT_EQ(r.panel.height(), c.height);
        }
    }
}

TEST_F(Placement, WindowsStayOnTheMonitor) {
    // Above the monitor's top: both come down to it.
    TWindowPlacement r = PlaceBesideGraph(At({100, -50}, {0, 0}, true, {0, -20}), m, false, false);
    EXPECT_EQ(r.graph.top(), 0);
    EXPECT_EQ(r.panel.top(), 0);
    // Far below: the graph is lifted above the task bar and the panel follows.
    r = PlaceBesideGraph(At({100, 500}, {0, 0}, true, {0, 30}), m, false, false);
    EXPECT_EQ(r.graph.top(), 1080 - 700 - 40);
    EXPECT_EQ(r.panel.top(), r.graph.top());
    EXPECT_EQ(r.panelOffset.y(), 0);
}

// A project's stored place is taken when both frames fit the work area, at its edges and not a
// pixel past them, and the panel does not lie over the graph window: on the pixel its outer
// width counts beyond its frame and not a pixel further; the panel then stays beside the graph
// window as far from it as it was.
TEST_F(Placement, AStoredPlaceIsTakenWhenBothFramesFit) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    struct Case {
        TWindowsPlace place;
        std::optional<QPoint> graph, panel;
        bool graphIsLeft = true;
    } cases[] = {
        {{0, 0, 0}, {}, {}},                                // a file without a place
        {{0, 0, 800}, QPoint(0, 0), QPoint(800, 0)},        // at the top-left
        {{100, 50, 810}, QPoint(100, 50), QPoint(910, 50)}, // apart
        {{100, 50, 799}, QPoint(100, 50), QPoint(899, 50)}, // on the pixel past the frame
        {{100, 50, 798}, {}, {}},                           // over the graph's right edge
        {{100, 100, 1}, {}, {}},                            // over the graph's tool bar
        {{400, 50, -300}, QPoint(400, 50), QPoint(100, 50), false},
        {{400, 50, -299}, QPoint(400, 50), QPoint(101, 50), false},
        {{400, 50, -298}, {}, {}}, // over the graph's left edge
        {{400, 50, -1}, {}, {}},
        {{820, 50, 800}, QPoint(820, 50), QPoint(1620, 50)}, // the panel at the right edge
        {{821, 50, 800}, {}, {}},
        {{100, 340, 800}, QPoint(100, 340), QPoint(900, 340)}, // at the bottom edge
        {{100, 341, 800}, {}, {}},
        {{-1, 50, 800}, {}, {}},
        {{100, -1, 800}, {}, {}},
        {{300, 50, -300}, QPoint(300, 50), QPoint(0, 50), false}, // the panel at the left edge
        {{299, 50, -300}, {}, {}},
        {{Max, Max, Max}, {}, {}},
        {{Min, 0, Max}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.place.GraphLeft) + ", " + std::to_string(c.place.GraphTop) +
                     ", " + std::to_string(c.place.PanelFromGraph));
        const std::optional<TWindowPlacement> r = PlaceAsStored(At({5, 5}, {805, 5}), m, c.place);
        ASSERT_EQ(r.has_value(), c.graph.has_value());
        if (!r) continue;
        EXPECT_EQ(r->graph.topLeft(), *c.graph);
        EXPECT_EQ(r->panel.topLeft(), *c.panel);
        EXPECT_EQ(r->panel.height(), r->graph.height());
        EXPECT_EQ(r->graphIsLeft, c.graphIsLeft);
        EXPECT_EQ(PlaceBesideGraph(*r, m, false, false).panel.left(), c.panel->x());
    }
}

TEST_F(Placement, SideIsKeptUntilTheFirstDrawing) {
    // The panel ends up left of the graph, but while the first drawing is pending the stored
    // side holds.
    const TWindowPlacement w = At({1200, 100}, {0, 0}, true, {-1300, 0});
    EXPECT_TRUE(PlaceBesideGraph(w, m, false, true).graphIsLeft);
    EXPECT_FALSE(PlaceBesideGraph(w, m, false, false).graphIsLeft);
}

// Out of the maximised state the window manager's steps come in either order, and the state may
// be reported before or after them: the window stays its until it is back where it stood, or has
// left both the maximised place and size, and is the program's to place from then on.
TEST(MaximisedWatch, TheWindowManagerKeepsTheWindowUntilItIsBackInFull) {
    const QRect normal(270, 107, 720, 800);
    const QRect maximised(0, 19, 1600, 981);
    const QRect elsewhere(300, 150, 700, 780);
    struct Step {
        bool maximised;
        QRect client;
        bool windowManagers;
    };
    const struct {
        const char* order;
        std::vector<Step> steps;
    } cases[] = {
        {"size first", {{false, normal, false}, {true, maximised, true},
                        {false, maximised, true},
                        {false, {maximised.topLeft(), normal.size()}, true},
                        {false, normal, false}}},
        {"place first", {{false, normal, false}, {true, maximised, true},
                         {false, maximised, true},
                         {false, {normal.topLeft(), maximised.size()}, true},
                         {false, normal, false}}},
        {"state reported last", {{false, normal, false}, {true, maximised, true},
                                 {true, {maximised.topLeft(), normal.size()}, true},
                                 {true, normal, true}, {false, normal, false}}},
        {"brought back elsewhere", {{false, normal, false}, {true, maximised, true},
                                    {false, {elsewhere.topLeft(), maximised.size()}, true},
                                    {false, elsewhere, false}}},
        {"moved after the return", {{false, normal, false}, {true, maximised, true},
                                    {false, normal, false},
                                    {false, {normal.topLeft(), maximised.size()}, false},
                                    {false, maximised, false}}},
    };
    for (const auto& c : cases) {
        TMaximisedWatch watch;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            EXPECT_EQ(watch.PlacedByWindowManager(s.maximised, s.client), s.windowManagers)
                << c.order << ", step " << i;
        }
    }
}

// The start view follows the client height above the status bar (less 8) up to 1600; a stored
// size takes its place, also capped; a stored size that is not positive counts as none.
TEST(StartView, FollowsTheClientHeightOrTheStoredSize) {
    struct Case {
        int client, statusBar, stored;
        int expectedDefault, expectedConfigured;
    };
    const Case cases[] = {
        {900, 22, 0, 870, 870},      {900, 22, 3000, 870, 1600}, {900, 22, 700, 870, 700},
        {2000, 22, 0, 1600, 1600},   {900, 22, -5, 870, 870},    {20, 22, 0, 1, 1},
    };
    for (const Case& c : cases) {
        const TStartViewSize v = StartViewSize(c.client, c.statusBar, c.stored);
        EXPECT_EQ(v.Default, c.expectedDefault) << c.client << " " << c.stored;
        EXPECT_EQ(v.Configured, c.expectedConfigured) << c.client << " " << c.stored;
    }
}

TEST(InitialPlacement, PairStartsAThirdOfTheFreeWidthIn) {
    struct Case {
        QRect monitor;
        bool graphIsLeft;
        QPoint graph, panel;
    };
    const Case cases[] = {
        {QRect(0, 0, 1920, 1080), true, {273, 0}, {1073, 0}}, // (1920 - 1100) / 3
        {QRect(0, 0, 1920, 1080), false, {573, 0}, {273, 0}},
        {QRect(1920, 10, 1000, 800), true, {1920, 10}, {2720, 10}}, // narrower than both
    };
    for (const Case& c : cases) {
        TWindowPlacement w;
        w.graph = QRect(5, 5, 800, 700);
        w.panel = QRect(7, 7, 300, 400);
        w.graphIsLeft = c.graphIsLeft;
        const TWindowPlacement r = PlaceInitially(w, c.monitor);
        EXPECT_EQ(r.graph.topLeft(), c.graph);
        EXPECT_EQ(r.panel.topLeft(), c.panel);
        EXPECT_EQ(r.panel.height(), 700);
    }
}

} // namespace
