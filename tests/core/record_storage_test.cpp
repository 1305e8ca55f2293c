/*
 * Checks the storage of record types and global tables. Large records stay under 64 bytes by
 * keeping their arrays on the heap, copies are deep, and any indexed access outside the declared
 * bounds throws std::out_of_range.
 */
#include "core/curve_samples.h"
#include "core/document_tables.h"
#include "core/dyn_array.h"
#include "core/layer_images.h"

#include <gtest/gtest.h>

namespace {

// The large records keep their arrays on the heap, so a local record is small.
static_assert(sizeof(TAValue) < 64);
static_assert(sizeof(TyfxValue) < 64);
static_assert(sizeof(Tcfnimage) < 64);

TEST(RecordStorage, HeapArraysCopyDeeplyAndCheckTheirRange) {
    TAValue a;
    // The aggregate order puts value second, Ivalue third and effective last, as the checks below
    // read them; D accepts -1 to 2510.
    a.D[-1] = TValue{1, 3, 0, true};
    a.D[2510] = TValue{2, 4, 5, true};
    TAValue b = a;
    b.D[-1].value = 9;
    EXPECT_EQ(a.D[-1].value, 3);
    EXPECT_EQ(b.D[2510].Ivalue, 5);
    EXPECT_THROW(a.D[2511], std::out_of_range);
    EXPECT_THROW(a.D[-2], std::out_of_range);

    TAValue c;
    // After the swap, b holds c's fresh default elements, whose effective is false.
    c.D.swap(b.D);
    EXPECT_EQ(c.D[-1].value, 9);
    EXPECT_FALSE(b.D[-1].effective);
}

TEST(RecordStorage, RelationRastersStartClearAndAreChecked) {
    // The relation rasters accept indexes up to 9, 625 and 401 and start zeroed.
    EXPECT_EQ(CfnImage[1][0][401], 0);
    EXPECT_EQ(CfnImage[9][625][0], 0);
    EXPECT_THROW(CfnImage[10], std::out_of_range);
    EXPECT_THROW(CfnImage[1][626], std::out_of_range);
    EXPECT_THROW(CfnImage[1][0][402], std::out_of_range);
}

TEST(RecordStorage, DynamicArraysCheckTheirIndex) {
    DynArray<int> v(3);
    v[2] = 1;
    EXPECT_EQ(v.High(), 2);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);
    EXPECT_EQ(DynArray<int>().High(), -1);
}

TEST(RecordStorage, TableRangesFollowTheirNames) {
    EXPECT_EQ(YfxFunctions.Low(), 1);
    EXPECT_EQ(YfxFunctions.High(), 20);
    EXPECT_EQ(CfnFunctions.High(), 9);
    EXPECT_EQ(UserFunctions.High(), 8);
    EXPECT_EQ(PntFunctions.High(), 22);
    EXPECT_EQ(Parameters.Low(), -1);
    EXPECT_EQ(Parameters.High(), 14);
    EXPECT_EQ(YvalueFunctions.High(), 6);
    EXPECT_EQ(AImgSegColors.High(), 30);
    EXPECT_EQ(MemoStr.block.High(), 11);
}

TEST(RecordStorage, TwelveLayerBitmapsStartEmpty) {
    EXPECT_EQ(LImage.Low(), 0);
    EXPECT_EQ(LImage.High(), 11);
    for (const TBitmap& layer : LImage) EXPECT_TRUE(layer.Empty());
    EXPECT_THROW(LImage[12], std::out_of_range);
}

} // namespace
