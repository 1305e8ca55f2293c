/*
 * Tests the name lookups over the global point, relation and user-function tables: the letter
 * tables, the letter of a point slot, and the indexes found from a typed name. The tests mark
 * slots as defined and the tables are shared, so the fixture refills the template records and
 * resets every point and relation slot to its default before and after each test.
 */
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/object_lookup.h"
#include "core/template_records.h"

#include <gtest/gtest.h>

namespace {

class ObjectLookup : public ::testing::Test {
protected:
    void SetUp() override {
        FillTemplateRecords();
        for (int i = 1; i <= MaxPoints; ++i) PntFunctions[i] = DefaultPoint;
        for (int i = 1; i <= MaxCfn; ++i) CfnFunctions[i] = DefaultEquation;
    }
    void TearDown() override { SetUp(); }
};

TEST_F(ObjectLookup, LetterTablesNameTheSlots) {
    EXPECT_EQ(PointLetters[1], u'P');
    EXPECT_EQ(PointLetters[8], u'A');
    EXPECT_EQ(PointLetters[21], u'N');
    EXPECT_EQ(PointLetters[OriginPoint], u'O');
    EXPECT_EQ(PointLetters[23], u'X');
    EXPECT_EQ(PointLetters[24], u'Y');
    EXPECT_EQ(ParamLetters[ParamX], u'x');
    EXPECT_EQ(ParamLetters[ParamY], u'y');
    EXPECT_EQ(ParamLetters[ParamTheta], u'@');
    EXPECT_EQ(ParamLetters[14], u'k');
    EXPECT_EQ(UserFunctionNames[1], "f");
    EXPECT_EQ(UserFunctionNames[8], "f5");
    EXPECT_EQ(StepValues[1], 1000);
    EXPECT_EQ(StepValues[13], 0.1L);
    EXPECT_EQ(StepValues[22], 0.0001L);
    EXPECT_THROW(PointLetters[25], std::out_of_range);
}

TEST_F(ObjectLookup, PointLetterOfSlotAndAxis) {
    const struct {
        int i;
        char16_t letter;
    } cases[] = {{1, u'P'},   {22, u'O'},  {23, u' '}, {0, u' '},
                 {250, u'x'}, {251, u'y'}, {-1, u' '}};
    for (const auto& c : cases) EXPECT_EQ(PointLetter(c.i), QChar(c.letter)) << c.i;
}

TEST_F(ObjectLookup, DefinedPointIndexCountsOnlyDefinedSlots) {
    // With no slot defined even "p" finds nothing.
    EXPECT_EQ(DefinedPointIndex("p"), 0);
    PntFunctions[1].kind = pkPoint;
    PntFunctions[8].kind = pkCircle;
    const struct {
        const char* name;
        int index;
    } cases[] = {{"p", 1},   {"P", 1},    {"Pa", 1}, {"a", 8}, {"Q", 0}, {"x", 250},
                 {"X", 250}, {"y1", 251}, {"", 0},   {"1", 0}, {"@", 0}};
    // Matching ignores case and looks only at the first character, so "Pa" and "y1" match. The
    // undefined Q, an empty name, a digit and "@" give 0, and x and y give the axis indexes 250
    // and 251.
    for (const auto& c : cases) EXPECT_EQ(DefinedPointIndex(c.name), c.index) << c.name;
}

TEST_F(ObjectLookup, LetterIndexesAreExactAndOneCharacter) {
    const struct {
        const char* s;
        int point;
        int param;
    } cases[] = {{"P", 1, -1},   {"p", -1, 7}, {"O", 22, -1},  {"X", 23, -1}, {"Y", 24, -1},
                 {"x", -1, -1},  {"y", -1, 0}, {"a", -1, 1},   {"@", -1, 13}, {"k", -1, 14},
                 {"ab", -1, -1}, {"", -1, -1}, {"PQ", -1, -1}, {"A", 8, -1}};
    // These lookups take exactly one character and are case-sensitive: "P" is point 1 while "p" is
    // parameter 7. A miss gives -1, and "x" finds neither.
    for (const auto& c : cases) {
        EXPECT_EQ(PointIndexOfLetter(c.s), c.point) << c.s;
        EXPECT_EQ(ParamIndexOfLetter(c.s), c.param) << c.s;
    }
}

TEST_F(ObjectLookup, CfnIndexOfLocusCharTakesTheLastRelationOfAPointLetter) {
    EXPECT_EQ(CfnIndexOfLocusChar("P"), -1);
    CfnFunctions[2].LocusPointchar = u'P';
    CfnFunctions[5].LocusPointchar = u'P';
    CfnFunctions[3].LocusPointchar = u'A';
    // With two relations on P, the later slot, 5, is returned.
    EXPECT_EQ(CfnIndexOfLocusChar("P"), 5);
    EXPECT_EQ(CfnIndexOfLocusChar("A"), 3);
    // 'X' marks a relation tied to no point, and X is no point slot.
    EXPECT_EQ(CfnIndexOfLocusChar("X"), -1);
    EXPECT_EQ(CfnIndexOfLocusChar("p"), -1);
    EXPECT_EQ(CfnIndexOfLocusChar("PA"), -1);
}

TEST_F(ObjectLookup, UserFunctionIndex) {
    EXPECT_EQ(UserFunctionIndex("f"), 1);
    EXPECT_EQ(UserFunctionIndex("h"), 3);
    // Names are exact and case-sensitive: "h" is the third and "f5" the eighth, while "F" and "f6"
    // give 0.
    EXPECT_EQ(UserFunctionIndex("f5"), 8);
    EXPECT_EQ(UserFunctionIndex("F"), 0);
    EXPECT_EQ(UserFunctionIndex("f6"), 0);
    EXPECT_EQ(UserFunctionIndex(""), 0);
}

TEST_F(ObjectLookup, VertexCountsLookAtEntriesOneToTwentyTwo) {
    Tvertex v;
    v.fill(0);
    EXPECT_EQ(CountVertexOf(0, v), 0);
    EXPECT_EQ(VertexCount(v), 0);
    v[1] = 3;
    v[2] = 5;
    v[3] = 3;
    v[4] = XAxisVertex;
    v[22] = 3;
    v[23] = 3; // beyond the examined entries
    // Only entries 1 to 22 count, so v[23] is ignored, and 3 is found at 1, 3 and 22. Counting 0
    // gives 0 although most entries are 0. VertexCount counts the nonzero entries, 5 here, the
    // x-axis marker among them.
    EXPECT_EQ(CountVertexOf(3, v), 3);
    EXPECT_EQ(CountVertexOf(5, v), 1);
    EXPECT_EQ(CountVertexOf(XAxisVertex, v), 1);
    EXPECT_EQ(CountVertexOf(0, v), 0);
    EXPECT_EQ(VertexCount(v), 5);
}

} // namespace
