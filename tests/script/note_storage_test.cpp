// The note list of the note window's pages, and the statement templates of its script menu.
#include "core/start_globals.h"
#include "script/note_storage.h"
#include "script/script_templates.h"

#include <gtest/gtest.h>

namespace {

// BuildNoteList puts the sticker lines first and then the script lines with a leading '#': a
// sticker starting with '#' gets a space before it (" #x") so it cannot read as script, a script
// line that already has '#' is not marked twice, and blank or whitespace-only lines stay unmarked
// wherever they come from.
TEST(NoteList, PagesAreStoredStickersFirstWithTheScriptMarkAdded) {
    const struct {
        QStringList stickers, script, stored;
    } cases[] = {
        {{"#x"}, {}, {" #x"}},
        {{}, {"a:=1"}, {"#a:=1"}},
        {{}, {"#b"}, {"#b"}},
        {{"", "  ", "\t"}, {"", "   "}, {"", "  ", "\t", "", "   "}},
        {{"note", "// c"}, {"s", "x:=2", "", "t"}, {"note", "// c", "#s", "#x:=2", "", "#t"}},
    };
    for (const auto& c : cases) {
        // Splitting the stored list and building it again must give the same list back, whatever
        // the pages held.
        const QStringList stored = BuildNoteList(c.stickers, c.script);
        EXPECT_EQ(stored, c.stored) << stored.join(u'|').toStdString();
        const TNotePages back = SplitNoteList(stored);
        EXPECT_EQ(BuildNoteList(back.Stickers, back.Script), stored)
            << stored.join(u'|').toStdString();
    }
}

// A stored list that does not come from BuildNoteList, with blank lines among the subs, a lone "#"
// and a doubled "##", must still rebuild to exactly the same list after splitting.
TEST(NoteList, PagesFromAListGiveTheListBack) {
    const QStringList lists[] = {
        {"sticker", "", "", " #hash", "#s1", "#a := 1", "", "  ", "#s2", "#---", "#s3"},
        {"#", "#  ", "##twice", "#x"},
        {"note", "#s", "", ""},
    };
    for (const QStringList& memo : lists) {
        const TNotePages pages = SplitNoteList(memo);
        EXPECT_EQ(BuildNoteList(pages.Stickers, pages.Script), memo)
            << memo.join(u'|').toStdString();
    }
    // The blank lines after "sticker" stay with the stickers because no script line has come yet,
    // while " #hash" loses its space; the '#' lines lose their mark, and the blank lines after "#a
    // := 1" go to the script.
    const TNotePages p = SplitNoteList(lists[0]);
    EXPECT_EQ(p.Stickers, (QStringList{"sticker", "", "", "#hash"}));
    EXPECT_EQ(p.Script, (QStringList{"s1", "a := 1", "", "  ", "s2", "---", "s3"}));
}

// Sticker line B sits between subs s1 and s2, so the script keeps a blank line between them, and
// the blank lines before C stay with the stickers, next to C.
TEST(NoteList, StickersAmongScriptsKeepTheSubsApartAndTheStickerBlocksWhole) {
    const TNotePages p = SplitNoteList({"A", "", "#s1", "B", "#s2", "", "", "C"});
    EXPECT_EQ(p.Script, (QStringList{"s1", "", "s2"}));
    EXPECT_EQ(p.Stickers, (QStringList{"A", "", "B", "", "", "C"}));
}

// ListSep is a global that the tests change; the initializer saves it when the fixture is built,
// before the test body runs, and TearDown puts it back.
class Templates : public ::testing::Test {
protected:
    void TearDown() override { ListSep = saved; }
    QChar saved = ListSep;
};

// FormatMenuTemplate puts each argument in angle brackets where the pattern has a '*', and
// TemplateInsertText turns a caption back into the text inserted into the script: the bracketed
// words drop out and " / " starts a new line after a blank one, as in "Settime( ) \n\nwait\n".
TEST_F(Templates, CaptionsAndInsertedTextsFollowTheListSeparator) {
    const struct {
        const char* pattern;
        QStringList args;
        const char* caption; // with "," as list separator
        const char* inserted;
    } cases[] = {
        {"Cells(*,*) := *", {"行", "列", "式"}, "Cells(<行>,<列>) := <式>", "Cells( , ) := \n"},
        {"CellsP(*,*) := *", {"行", "列", "式"}, "CellsP(<行>,<列>) := <式>", "CellsP( , ) := \n"},
        {"* := *", {"パラメータ", "式"}, "<パラメータ> := <式>", " := \n"},
        {"Settime(*) / wait", {"ミリ秒"}, "Settime(<ミリ秒>) / wait", "Settime( ) \n\nwait\n"},
        {"// *", {"注釈文"}, "// <注釈文>", "// \n"},
        {"Inc(*,*)", {"パラメータ", "式"}, "Inc(<パラメータ>,<式>)", "Inc( , )\n"},
    };
    // Each case runs under ',' and ';' as the list separator; withSep rewrites the commas in the
    // expected texts, so they are written once with ','.
    for (QChar sep : {QChar(u','), QChar(u';')}) {
        ListSep = sep;
        const auto withSep = [sep](const char* s) {
            return QString::fromUtf8(s).replace(u',', sep);
        };
        for (const auto& c : cases) {
            const QString caption = FormatMenuTemplate(QString::fromUtf8(c.pattern), c.args);
            EXPECT_EQ(caption, withSep(c.caption));
            EXPECT_EQ(TemplateInsertText(caption), withSep(c.inserted)) << c.pattern;
        }
    }
}

// Captions with no '*' pattern: the text after " :" is dropped ("mousePos \n"), the '&' before a
// letter goes ("Draw\n"), and a bracketed word inside parentheses leaves "( )".
TEST_F(Templates, FixedItemsExplanationsAndTheAreaItem) {
    const struct {
        const char* caption;
        const char* inserted;
    } cases[] = {
        {"For / next", "For   :=   to    step \n\nnext\n"},
        {"If then / else / endif", "If  then  \n\nelse \n\nendif\n"},
        {"mousePos :マウス位置", "mousePos \n"},
        {"&Draw", "Draw\n"},
        {"Pressed(<virtual key code>)", "Pressed( )\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TemplateInsertText(QString::fromUtf8(c.caption)), QString::fromUtf8(c.inserted));

    for (QChar sep : {QChar(u','), QChar(u';')}) {
        ListSep = sep;
        QString area;
        // Searches the items of every group for the one starting with "area("; if several match,
        // the last one found is kept.
        for (const TTemplateGroup& g : ScriptTemplateGroups())
            for (const QString& item : g.Items)
                if (item.startsWith(QStringLiteral("area("))) area = item;
        // The explanation keeps its commas; only the arguments take the separator.
        EXPECT_EQ(area, QStringLiteral("area(<0") + sep + u'1' + sep + u'2' + sep +
                            QStringLiteral("3>):0:左,1:下,2:右,3:上"));
        EXPECT_EQ(TemplateInsertText(area), QStringLiteral("area( )\n"));
    }
}

// ScriptTemplateGroups must give eleven groups, the last one opening with the keypad caption, and
// group 5 must hold one nested group of six items.
TEST_F(Templates, ElevenSubmenusWithTheKeypadItemFirstInTheLast) {
    const std::vector<TTemplateGroup> groups = ScriptTemplateGroups();
    ASSERT_EQ(groups.size(), 11u);
    EXPECT_EQ(groups.back().Items.front(), KeypadTemplateCaption());
    EXPECT_EQ(groups[5].Groups.size(), 1u);
    EXPECT_EQ(groups[5].Groups[0].Items.size(), 6);
}

} // namespace
