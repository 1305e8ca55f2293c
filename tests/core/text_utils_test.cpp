/*
 * Tests the QString helpers used for project text. The helpers cover replacement with a length
 * change, case-insensitive search and splitting at a delimiter, token readers that consume the
 * front of a string, and small edits on characters, paths and lists. DecimalSep and ListSep are
 * globals; tests that change them put the old values back.
 */
#include "core/start_globals.h"
#include "core/text_utils.h"

#include <gtest/gtest.h>

namespace {

TEST(TextUtils, ReplaceAllStr) {
    struct Case {
        const char* oldStr;
        const char* newStr;
        const char* s;
        const char* expected;
        int delta;
    };
    // `delta` is the change in length: "a     b  c" has 10 characters and "a b c" has 5, so -5.
    // With "aabb", removing "ab" leaves "ab", which is removed again, giving -4.
    const Case cases[] = {
        {"  ", " ", "a     b  c", "a b c", -5}, // repeated from the front: runs collapse
        {"ab", "", "aabb", "", -4},             // the joined rest is searched again
        {"x", "xx", "axbx", "axxbxx", 2},       // new text holds the old: one forward pass
        {"a", "ba", "aa", "baba", 2},
        {"", "z", "abc", "abc", 0}, // an empty old text changes nothing
        {"q", "q", "qqq", "qqq", 0},
        {"no", "yes", "nothing here", "yesthing here", 1},
        {"Z", "y", "zzz", "zzz", 0}, // case matters
    };
    for (const Case& c : cases) {
        // Labels any failure with the input string.
        SCOPED_TRACE(c.s);
        QString s = c.s;
        int delta = 0;
        ReplaceAllStr(c.oldStr, c.newStr, s, delta);
        EXPECT_EQ(s, QString(c.expected));
        EXPECT_EQ(delta, c.delta);
    }
}

// Both copies split at the first match. With no match, CopyBefore returns everything and CopyAfter
// returns nothing. PosNoCase is 1-based and gives 0 when nothing is found or the pattern is empty.
TEST(TextUtils, CopyBeforeAfterAndSplit) {
    EXPECT_EQ(CopyAfter("=", "a=b=c"), "b=c");
    EXPECT_EQ(CopyBefore("=", "a=b=c"), "a");
    EXPECT_EQ(CopyBefore(";", "a=b"), "a=b");
    EXPECT_EQ(CopyAfter(";", "a=b"), "");
    EXPECT_EQ(CopyAfter("END", "x end y"), " y"); // found in any letter case
    EXPECT_EQ(PosNoCase("B", "abc"), 2);
    EXPECT_EQ(PosNoCase("", "abc"), 0);
    EXPECT_EQ(PosNoCase("d", "abc"), 0);
    // Letters whose upper case is longer keep the positions of the text itself.
    EXPECT_EQ(CopyAfter("=", QStringLiteral("ßa=b")), "b");
    EXPECT_EQ(CopyBefore("=", QStringLiteral("ßa=b")), QStringLiteral("ßa"));
    EXPECT_EQ(CopyAfter("X", QStringLiteral("ﬁﬂßx1")), "1");
    EXPECT_EQ(PosNoCase("é", QStringLiteral("ßÉ")), 2);
    const QString longRest(20000, u'r');
    EXPECT_EQ(CopyAfter(":", "k:" + longRest), longRest); // the whole rest, not 10000

    QString head, tail;
    // The head is trimmed of blanks and tabs; the tail is kept exactly, blanks included.
    SplitPair("  name \t= value ", head, tail, u'=');
    EXPECT_EQ(head, "name");
    EXPECT_EQ(tail, " value ");
    SplitPair("no delimiter ", head, tail, u'=');
    EXPECT_EQ(head, "no delimiter");
    EXPECT_EQ(tail, "");
    const QChar saved = ListSep;
    // With ListSep ';', the pair splits at ';', so the decimal comma in "1,5" stays.
    // CommaToListSeparator changes commas only when ListSep is not a comma.
    ListSep = u';';
    SplitPairList("1,5;2", head, tail);
    EXPECT_EQ(head, "1,5");
    EXPECT_EQ(tail, "2");
    EXPECT_EQ(CommaToListSeparator("f(a,b)"), "f(a;b)");
    ListSep = u',';
    EXPECT_EQ(CommaToListSeparator("f(a,b)"), "f(a,b)");
    ListSep = saved;
}

// ReadIntToken skips leading blanks and removes one token. An empty string, a non-integer such as
// "x1", or a value beyond 32 bits returns the default, and a bad token is still consumed.
TEST(TextUtils, ReadTokens) {
    QString s = "  12 34";
    EXPECT_EQ(ReadIntToken(s, 0), 12);
    EXPECT_EQ(s, "34");
    EXPECT_EQ(ReadIntToken(s, 0), 34);
    EXPECT_EQ(s, "");
    EXPECT_EQ(ReadIntToken(s, -7), -7);
    s = "x1 5";
    EXPECT_EQ(ReadIntToken(s, -7), -7);
    EXPECT_EQ(s, "5");
    s = "99999999999 1";
    EXPECT_EQ(ReadIntToken(s, -7), -7); // beyond 32 bits

    const QChar saved = DecimalSep;
    // ReadFloatToken always reads '.' as the decimal point; "1,5" and "abc" return the default and
    // are consumed.
    DecimalSep = u','; // a locale with a decimal comma does not change project text
    s = " 1.5 -2.5E-3 1,5 abc";
    EXPECT_EQ(ReadFloatToken(s, 0), 1.5L);
    EXPECT_EQ(ReadFloatToken(s, 0), -2.5E-3L);
    EXPECT_EQ(ReadFloatToken(s, 9), 9);
    EXPECT_EQ(ReadFloatToken(s, 9), 9);
    EXPECT_EQ(s, "");
    DecimalSep = saved;
}

TEST(TextUtils, SmallRoutines) {
    EXPECT_EQ(CountChar(u'a', "banana"), 3);
    EXPECT_TRUE(ContainsAnyChar("x+y", "*+"));
    EXPECT_FALSE(ContainsAnyChar("xy", "*+"));
    EXPECT_FALSE(ContainsAnyChar("xy", ""));
    EXPECT_EQ(RemoveSpaces(" a b\tc "), "ab\tc");
    EXPECT_EQ(LastChar("abc"), "c");
    EXPECT_EQ(LastChar(""), "");
    QString s = "abc";
    DeleteLastChar(s);
    DeleteFirstChar(s);
    EXPECT_EQ(s, "b");
    s.clear();
    DeleteLastChar(s);
    DeleteFirstChar(s);
    EXPECT_EQ(s, "");
    // Only a '#' in the first column marks a comment.
    EXPECT_TRUE(IsCommentLine("# note"));
    EXPECT_FALSE(IsCommentLine(" #"));
    EXPECT_FALSE(IsCommentLine(""));
    EXPECT_EQ(FullWidthSpaceToSpace(QStringLiteral("a　b")), "a b");
    // Only an extension of the last path part is removed; dots in directory names stay, with
    // either slash.
    EXPECT_EQ(RemoveFileExt("/home/u/graph.v2.tvk"), "/home/u/graph.v2");
    EXPECT_EQ(RemoveFileExt("/home/u.d/graph"), "/home/u.d/graph");
    EXPECT_EQ(RemoveFileExt("C:\\a.b\\graph"), "C:\\a.b\\graph");
    EXPECT_TRUE(SameStringList({"a", "b"}, {"a", "b"}));
    // Lists must match in length and in letter case.
    EXPECT_FALSE(SameStringList({"a", "b"}, {"a", "b", ""}));
    EXPECT_FALSE(SameStringList({"a"}, {"A"}));
}

} // namespace
