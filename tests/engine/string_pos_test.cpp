/*
 * Tests the one-based position helpers on std::u16string. Reads and copies give '\0' or a
 * shortened string when a position falls outside; searches give 0 for no match; deletes and
 * inserts clamp the index instead of failing.
 */
#include "engine/string_pos.h"

#include <gtest/gtest.h>

namespace {

// A start below 1 is treated as 1 without shortening the count: from -4 with count 2, StrCopy
// still gives "ab".
TEST(StringPos, PositionsAreOneBasedAndClamped) {
    const std::u16string s = u"abcdef";
    EXPECT_EQ(StrAt(s, 1), u'a');
    EXPECT_EQ(StrAt(s, 6), u'f');
    EXPECT_EQ(StrAt(s, 0), u'\0');
    EXPECT_EQ(StrAt(s, 7), u'\0');
    EXPECT_EQ(StrCopy(s, 2, 3), u"bcd");
    EXPECT_EQ(StrCopy(s, 0, 2), u"ab");
    EXPECT_EQ(StrCopy(s, -4, 2), u"ab");
    EXPECT_EQ(StrCopy(s, 5, 100), u"ef");
    EXPECT_EQ(StrCopy(s, 7, 1), u"");
    EXPECT_EQ(StrCopy(s, 2, -1), u"");
    EXPECT_EQ(StrPos(u"cd", s), 3);
    EXPECT_EQ(StrPos(u"cd", s, 4), 0);
    EXPECT_EQ(StrPos(u"", s), 0);
    EXPECT_EQ(StrPos(u"a", s, 9), 0);
    EXPECT_TRUE(StrAtIs(s, 5, u"ef"));
    EXPECT_FALSE(StrAtIs(s, 6, u"ef"));
    EXPECT_FALSE(StrAtIs(s, 0, u"a"));
}

// Deleting at index 0 or past the end changes nothing. Inserting at index 1 or below prepends, and
// inserting past the end appends.
TEST(StringPos, EditsClampTheirPositions) {
    struct Case {
        int index, count;
        std::u16string afterDelete;
    };
    const Case deletes[] = {{2, 2, u"adef"},
                            {0, 2, u"abcdef"},
                            {7, 1, u"abcdef"},
                            {5, 100, u"abcd"},
                            {1, 0, u"abcdef"}};
    for (const Case& c : deletes) {
        std::u16string s = u"abcdef";
        StrDelete(s, c.index, c.count);
        EXPECT_EQ(s, c.afterDelete) << c.index;
    }
    const std::pair<int, std::u16string> inserts[] = {
        {1, u"XYabc"}, {-3, u"XYabc"}, {3, u"abXYc"}, {4, u"abcXY"}, {40, u"abcXY"}};
    for (const auto& [index, expected] : inserts) {
        std::u16string s = u"abc";
        StrInsert(u"XY", s, index);
        EXPECT_EQ(s, expected) << index;
    }
    EXPECT_EQ(StrTrim(u" \t a b \n"), u"a b");
    EXPECT_EQ(StrTrim(u"   "), u"");
}

} // namespace
