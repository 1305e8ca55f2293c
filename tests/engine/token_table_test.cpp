/*
 * Tests the token code table. Each code 0 to 1000 has a name and a class string, LookupTokenName
 * maps names back to codes, and global TTokenSet constants group the codes into classes such as
 * variables, points and functions. Codes outside that range have no name, and set operations
 * ignore them. The fixture restores the default-locale tables at both ends because one test
 * changes DecimalSep and ListSep and rebuilds the tables.
 */
#include "engine/token_table.h"
#include "tests/engine/engine_setup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TokenTableTest : public ::testing::Test {
protected:
    void SetUp() override { UseDefaultLocaleTokenTables(); }
    void TearDown() override { UseDefaultLocaleTokenTables(); }
};

// Probes every code from 0 to 1000, the whole range a TTokenSet holds. Including -5..2000 sets
// exactly 1001 bits.
std::vector<int> Members(const TTokenSet& s) {
    std::vector<int> out;
    for (int c = 0; c <= 1000; ++c)
        if (s[c]) out.push_back(c);
    return out;
}

// Both bounds are inclusive.
std::vector<int> Range(int lo, int hi) {
    std::vector<int> out;
    for (int c = lo; c <= hi; ++c) out.push_back(c);
    return out;
}

// Concatenates in order, so parts must be given in ascending order to match the sorted output of
// Members.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Some names are shared: P belongs to P2 and PointP, and log to log and LogBase.
TEST_F(TokenTableTest, NamedCodesMatchTheirNamesInTheTable) {
    struct Case {
        char16_t code;
        std::u16string name;
    };
    const Case cases[] = {
        {tk::Blank, u" "},
        {tk::Comma, u","},
        {tk::Error, u"Error"},
        {tk::intrF, u"intrF"},
        {tk::Send, u"Send"},
        {tk::TrueValue, u"True"},
        {tk::Factorial, u"!"},
        {tk::Degree, u"\u00B0"},
        {tk::DotR, u".r"},
        {tk::And, u"and"},
        {tk::Eq, u"="},
        {tk::Cross, u"\u00D7"},
        {tk::Dot, u"\u00B7"},
        {tk::Percent, u"%"},
        {tk::Ptan, u"Ptan"},
        {tk::P2, u"P"},
        {tk::Cells, u"Cells"},
        {tk::Not, u"not"},
        {tk::log, u"log"},
        {tk::UMinus, u"_"},
        {tk::stepsize, u"stepsize"},
        {tk::LogBase, u"log"},
        {tk::sol, u"sol"},
        {tk::y20, u"y20"},
        {tk::Theta, u"@"},
        {tk::k, u"k"},
        {tk::SZERO, u"SZERO"},
        {tk::DPrime, u"''"},
        {tk::Prime, u"'"},
        {tk::f, u"f"},
        {tk::F1, u"F1"},
        {tk::H, u"H"},
        {tk::C9, u"C9"},
        {tk::PointP, u"P"},
        {tk::PointO, u"O"},
        {tk::Y, u"Y"},
        {tk::RBracket, u"]"},
        {tk::DecimalPoint, u"."},
        {tk::Colon, u":"},
        {tk::ErrorCode, u"error"},
        {tk::Digit9, u"9"},
    };
    for (const Case& c : cases) EXPECT_EQ(TokenName(c.code), c.name) << int(c.code);
    // Code 0 has both name and class "1". Code 236 and codes below 0 or above 1000 have empty
    // names.
    EXPECT_EQ(TokenName(0), u"1");
    EXPECT_EQ(TokenClass(0), u"1");
    EXPECT_EQ(TokenClass(tk::Or), u"a\"x");
    EXPECT_EQ(TokenClass(tk::Mod), u"a\\");
    EXPECT_TRUE(TokenName(236).empty());
    EXPECT_TRUE(TokenName(1001).empty());
    EXPECT_TRUE(TokenName(-3).empty());
}

// A shared name looks up to the first code in the table, so P gives P2 and never PointP. An
// unknown or empty name gives 0.
TEST_F(TokenTableTest, LookupFindsTheFirstOfTwoEqualNames) {
    EXPECT_EQ(LookupTokenName(u"P"), tk::P2);
    EXPECT_EQ(LookupTokenName(u"log"), tk::log);
    EXPECT_EQ(LookupTokenName(u"F"), tk::F);
    EXPECT_EQ(LookupTokenName(u"nothing"), 0);
    EXPECT_EQ(LookupTokenName(u""), 0);
}

// Each set is compared as its full member list, so moving any code in or out of a class fails
// here. Some classes nest. UserPointTokens is PointTokens without 217 and 218. PlainFunctionTokens
// is OneArgFunctionTokens without 84..95. ParamTokens lies inside VariableTokens, and AndOrTokens
// holds the first two LogicRelationTokens.
TEST_F(TokenTableTest, ClassSetsHoldTheirTabledMembers) {
    EXPECT_EQ(Members(ConstSlotTokens), Range(225, 276));
    EXPECT_EQ(Members(YFunctionTokens), Range(123, 142));
    EXPECT_EQ(Members(BinaryOpTokens), Range(22, 37));
    EXPECT_EQ(Members(VariableTokens), Join({{9, 10}, Range(19, 21), Range(143, 167)}));
    EXPECT_EQ(Members(ParamTokens), Range(147, 160));
    EXPECT_EQ(Members(PointTokens), Range(195, 218));
    EXPECT_EQ(Members(UserPointTokens), Range(195, 216));
    EXPECT_EQ(Members(OneArgFunctionTokens), Join({Range(84, 105), Range(107, 116)}));
    EXPECT_EQ(Members(PlainFunctionTokens), Join({Range(96, 105), Range(107, 116)}));
    EXPECT_EQ(Members(TwoArgFunctionTokens), Join({Range(65, 76), Range(117, 119)}));
    EXPECT_EQ(Members(MultiArgFunctionTokens), Join({Range(11, 13), Range(38, 64), {106}}));
    EXPECT_EQ(Members(BinderTokens), (std::vector<int>{4, 5, 6, 7, 120, 121}));
    EXPECT_EQ(Members(PostfixOpTokens), Range(14, 18));
    EXPECT_EQ(Members(UserFunctionTokens), Range(170, 185));
    EXPECT_EQ(Members(PrimeTokens), Range(168, 169));
    EXPECT_EQ(Members(IntegralFunctionTokens), Range(178, 185));
    EXPECT_EQ(Members(ArcFunctionTokens), Range(77, 83));
    EXPECT_EQ(Members(NumberTokens), Join({{223}, Range(226, 235)}));
    EXPECT_EQ(Members(TrigFunctionTokens), Join({Range(84, 86), Range(88, 90)}));
    EXPECT_EQ(Members(LogicRelationTokens), Range(22, 29));
    EXPECT_EQ(Members(AndOrTokens), (std::vector<int>{22, 23}));
    EXPECT_EQ(Members(CurveTokens), Range(186, 194));
    EXPECT_EQ(Members(SpecialTokens), (std::vector<int>{6, 23, 38, 48, 49, 50, 54, 59, 67, 68, 69,
                                                        105, 107, 108, 110, 121, 122, 168, 169}));
    EXPECT_EQ(Members(PrefixFunctionTokens).size(), 101u);
    EXPECT_EQ(TableTokenCodes, (std::u16string{75, 76, 111, 112, 113, 114, 115, 116, 117, 118}));
}

// The code arrays start at index 1, and PointTokenCodes answers 0 for indexes 0 and -1.
// ConstSlotCodes is 226 plus the index: -1 gives 225 and 22 gives 248. TokenIndexFromFirstParam
// counts from y, so x gives -1.
TEST_F(TokenTableTest, CodeTablesFollowTheLetterOrders) {
    EXPECT_EQ(ParamTokenCodes[1], tk::a);
    EXPECT_EQ(ParamTokenCodes[13], tk::Theta);
    EXPECT_EQ(ParamTokenCodes[14], tk::k);
    EXPECT_EQ(YFunctionTokenCodes[20], tk::y20);
    EXPECT_EQ(YFunctionIndexOfToken[tk::y1 + 11], 12);
    EXPECT_EQ(YFunctionIndexOfToken[tk::x], 0);
    EXPECT_EQ(CurveTokenCodes[9], tk::C9);
    EXPECT_EQ(CurveIndexOfToken[tk::C1 + 2], 3);
    EXPECT_EQ(PointTokenCodes[-1], 0);
    EXPECT_EQ(PointTokenCodes[0], 0);
    EXPECT_EQ(PointTokenCodes[8], LookupTokenName(u"A"));
    EXPECT_EQ(PointTokenCodes[22], tk::PointO);
    EXPECT_EQ(PointTokenCodes[23], tk::X);
    const char16_t users[] = {tk::f, tk::g, tk::h, tk::f1, 171, 172, 173, tk::f5};
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(UserFunctionTokenCodes[i], users[i - 1]);
    EXPECT_EQ(ConstSlotCodes[-1], 225);
    EXPECT_EQ(ConstSlotCodes[22], 248);
    EXPECT_EQ(TokenIndexFromFirstParam(tk::x), -1);
    EXPECT_EQ(TokenIndexFromFirstParam(tk::y), 0);
    EXPECT_EQ(TokenIndexFromFirstParam(tk::k), 14);
    EXPECT_EQ(TokenIndexFromFirstPoint(tk::Y), 24);
}

// New separators take effect only through InitTokenTables. After it, "," is the decimal point and
// ";" the list comma, lookup finds the new names, and .x and .r keep their dot.
TEST_F(TokenTableTest, SeparatorsFollowTheLocaleAtStartUp) {
    DecimalSep = QChar(',');
    ListSep = QChar(';');
    InitTokenTables();
    EXPECT_EQ(TokenName(tk::DecimalPoint), u",");
    EXPECT_EQ(TokenName(tk::Comma), u";");
    EXPECT_EQ(TokenName(tk::DotX), u".x");
    EXPECT_EQ(TokenName(tk::DotR), u".r");
    EXPECT_EQ(LookupTokenName(u";"), tk::Comma);
}

// A range with its low end above its high end adds nothing, and a range past both ends is clamped
// to 0..1000. Of 5, 999, 946, 1001 and 60000, StrToTokenSet keeps only the three codes up to 1000.
TEST(TokenSet, OperationsClampAndIgnoreForeignCodes) {
    TTokenSet s;
    EXPECT_TRUE(IsTokenSetEmpty(s));
    IncludeTokenRange(s, 10, 3);
    EXPECT_TRUE(IsTokenSetEmpty(s));
    IncludeTokenRange(s, -5, 2000);
    EXPECT_EQ(s.bits.count(), 1001u);
    EXPECT_FALSE(InTokenSet(s, char16_t(1001)));
    EXPECT_FALSE(InTokenSetIndex(s, -1));
    EXPECT_TRUE(TokenSetItem(s, 1000));
    ClearTokenSet(s);
    EXPECT_TRUE(IsTokenSetEmpty(s));

    TTokenSet t = StrToTokenSet(std::u16string{5, 999, 946, 1001, 60000});
    EXPECT_EQ(t.bits.count(), 3u);
    EXPECT_TRUE(t[999]);
    TTokenSet u = StrToTokenSet(std::u16string{5, 6});
    EXPECT_EQ(TokenSetUnion(t, u).bits.count(), 4u);
    EXPECT_TRUE(TokenSetEqual(TokenSetDiff(t, u), StrToTokenSet(std::u16string{999, 946})));
    IncludeCharRange(s, 7, 8);
    EXPECT_EQ(s.bits.count(), 2u);
}

} // namespace
