/*
 * Checks the cursor table. Cleared program slots show the arrow, and the two loaders fill the
 * slots with 32 x 32 bitmap cursors whose hot spots lie inside the picture. Standard cursor
 * constants map to their Qt shapes. WaitCursor sets the application override cursor for its scope
 * and removes it when destroyed.
 */
#include "platform/cursors.h"

#include <QGuiApplication>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

TEST(Cursors, ProgramSlotsAreFilledWithDrawnCursors) {
    // Clearing the slots first makes the checks below depend on the two loaders, not on what
    // earlier tests left in the slots.
    for (TCursor slot : {1, 2, 3, 4, 5, 6, crDragCopy}) ClearCursorSlot(slot);
    EXPECT_EQ(CursorOf(crPickUp).shape(), Qt::ArrowCursor); // an empty slot shows the arrow
    LoadProgramCursors();
    LoadDragCopyCursor();
    for (TCursor slot : {1, 2, 3, 4, 5, 6, crDragCopy}) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(HasCursorSlot(slot));
        const QCursor c = CursorOf(slot);
        EXPECT_EQ(c.shape(), Qt::BitmapCursor);
        EXPECT_EQ(c.pixmap().size(), QSize(32, 32));
        EXPECT_TRUE(QRect(0, 0, 32, 32).contains(c.hotSpot()));
    }
    // The pen writes with its tip; the cross aims with its centre.
    EXPECT_EQ(CursorOf(crPen).hotSpot(), QPoint(2, 29));
    EXPECT_EQ(CursorOf(crPlaceCross).hotSpot(), QPoint(15, 15));
    // Each slot holds its own picture.
    EXPECT_NE(CursorOf(crPickUp).pixmap().toImage(), CursorOf(crMoveHand).pixmap().toImage());
}

TEST(Cursors, StandardShapes) {
    EXPECT_EQ(CursorOf(crCross).shape(), Qt::CrossCursor);
    EXPECT_EQ(CursorOf(crSizeWE).shape(), Qt::SizeHorCursor);
    EXPECT_EQ(CursorOf(crHandPoint).shape(), Qt::PointingHandCursor);
    EXPECT_EQ(CursorOf(crSizeAll).shape(), Qt::SizeAllCursor);
    EXPECT_EQ(CursorOf(crDefault).shape(), Qt::ArrowCursor);
}

TEST(Cursors, WaitCursorScope) {
    // No override may be in place before the scope, so the nullptr at the end shows that
    // WaitCursor removed the one it set.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
