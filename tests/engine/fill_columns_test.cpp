/*
 * Checks that FillColumns and FillColumnsIfValid write a value into each column from MainScale's
 * x.VLow to x.VHigh and no column past it, and set constance. The test narrows the view to columns
 * 0..10 and puts the old bounds back at its end.
 */
#include "coords/scale.h"
#include "engine/fill_columns.h"

#include <gtest/gtest.h>

namespace {

TEST(FillColumns, EveryColumnOfTheViewGetsTheValue) {
    if (MainScale == nullptr) MainScale = new ScaleT; // lives until the process ends
    const int lo = MainScale->x.VLow, hi = MainScale->x.VHigh;
    MainScale->x.VLow = 0;
    MainScale->x.VHigh = 10;
    TAValue A;
    FillColumns(RealValue(2.5L), A);
    EXPECT_TRUE(A.constance);
    EXPECT_EQ(A.D[0].value, 2.5L);
    EXPECT_EQ(A.D[10].value, 2.5L);
    EXPECT_FALSE(A.D[11].effective);

    // Cleared first so that the next call is seen setting it again.
    A.constance = false;
    FillColumnsIfValid(EmptyValue(1), true, A);
    EXPECT_TRUE(A.constance);
    for (int c = 0; c <= 10; ++c) {
        EXPECT_FALSE(A.D[c].effective);
        EXPECT_EQ(A.D[c].dimension, 2);
    }
    FillColumnsIfValid(RealValue(1), false, A);
    EXPECT_FALSE(A.D[5].effective);
    FillColumnsIfValid(RealValue(1), true, A);
    EXPECT_TRUE(A.D[5].effective);
    MainScale->x.VLow = lo;
    MainScale->x.VHigh = hi;
}

} // namespace
