/*
 * Checks that the neighbour-service accessors log each call through a RecordingServices fake while
 * it lives, with chosen arguments such as the slot number, and that their defaults refuse once it
 * is destroyed.
 */
#include "core/data_panel_services.h"
#include "core/graph_window_services.h"
#include "core/notes_services.h"
#include "tests/support/recording_services.h"

#include <gtest/gtest.h>

TEST(NeighbourServices, FakesRecordCallsInOrderAndDefaultsReturn) {
    {
        RecordingServices fake;
        GraphAreaForm().GResize();
        const TValue m = GraphAreaForm().MouseIsV();
        EXPECT_EQ(m.dimension, 2);
        EXPECT_TRUE(MainConsole().TrySetParam(3, 1.5L));
        Notes().RefreshStickers(true);
        GraphAreaForm().Repaint();
        EXPECT_EQ(fake.calls, (std::vector<std::string>{"GResize", "MouseIsV", "TrySetParam:3",
                                                        "RefreshStickers:all", "GraphRepaint"}));
    }
    // After the fake is gone the defaults refuse quietly.
    EXPECT_FALSE(MainConsole().TrySetParam(3, 1.5L));
    EXPECT_TRUE(GraphAreaForm().FreePenEmpty());
}

TEST(NeighbourServices, ListSeparatorFollowsDecimalSeparator) {
    const QChar dec = DecimalSeparatorChar();
    // A '.' decimal separator leaves ',' free for lists; any other decimal separator switches
    // lists to ';'.
    EXPECT_EQ(ListSeparatorChar(), dec == QChar('.') ? QChar(',') : QChar(';'));
}
