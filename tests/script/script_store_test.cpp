// Cutting the note list into script subs, the store's slots and the lookups by name.
#include "core/document_notice.h"
#include "script/macro_compile.h"
#include "script/module_init.h"
#include "tests/script/script_fixture.h"

namespace {

class ScriptStore : public ScriptFixture {
protected:
    // The name of each stored sub, in slot order.
    QStringList Names() const {
        QStringList names;
        for (int k = 0; k < MacroCommands.count(); ++k) names << MacroCommands.block[k]->name;
        return names;
    }
};

TEST_F(ScriptStore, BlankAndDashLinesSeparateSubs) {
    const QStringList memo{
        QStringLiteral("#---"), // at the very start: skipped
        QStringLiteral("#// first"),
        QStringLiteral("#a := 1"),
        QStringLiteral("sticker text"), // ends the first sub
        QStringLiteral("#b := 2"),
        QStringLiteral("#  ---"), // ends the second sub, starts none
        QStringLiteral("#c := 3"),
        QStringLiteral(""),
        QStringLiteral("#\u3000// third"),
    };
    ASSERT_TRUE(CompileMacroText(memo));
    // A sub with no // name is named by its first line without the mark.
    EXPECT_EQ(Names(), (QStringList{"first", "b := 2", "c := 3", "third"}));
    // The plain text line that ended the first sub is kept in neither sub.
    EXPECT_EQ(MacroCommands.block[0]->TextType, (QStringList{"#// first", "#a := 1"}));
    EXPECT_EQ(MacroCommands.block[1]->TextType, QStringList{"#b := 2"});
    // An ideographic blank is stored as an ordinary one.
    EXPECT_EQ(MacroCommands.block[3]->TextType, QStringList{"# // third"});
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(MacroCommands.block[k]->compiled) << k;
        EXPECT_TRUE(MacroCommands.block[k]->visible) << k;
    }
    EXPECT_TRUE(messages.shown.isEmpty());
    // Compiling four subs rebuilds the buttons and decides the parameter rows once, not once for
    // each sub.
    EXPECT_EQ(buttonRebuilds, 1);
    EXPECT_EQ(paramRowDecisions, 1);
}

TEST_F(ScriptStore, ThirtyFirstSubIsDroppedSilently) {
    QStringList memo;
    // Each name line is followed by an empty line, so each becomes its own sub.
    for (int k = 1; k <= 31; ++k) memo << QStringLiteral("#// sub %1").arg(k) << QString();
    ASSERT_TRUE(CompileMacroText(memo));
    // Only 30 slots are filled; the 31st sub is left out, its slot stays null and no message is
    // shown.
    EXPECT_EQ(MacroCommands.count(), 30);
    EXPECT_EQ(MacroCommands.block[29]->name, QStringLiteral("sub 30"));
    EXPECT_FALSE(MacroCommands.block[30]);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ScriptStore, SubNames) {
    const struct {
        const char16_t* line;
        const char16_t* name;
    } cases[] = {
        {u"#   //  Title  ", u"Title"},
        {u"# a := a + 1 ", u"a := a + 1"},
        {u"#HideScript // demo", u"demo"},
        {u"#HideScript", u"HideScript"},
        {u"#x := 1 // one // two", u"one // two"},
        {u"no mark", u"no mark"},
    };
    // The name is the trimmed text after the first //, later // included; with no //, it is the
    // trimmed line without the mark, and a line with no mark is taken whole.
    for (const auto& c : cases)
        EXPECT_EQ(MacroSubName(QString::fromUtf16(c.line)), QString::fromUtf16(c.name))
            << QString::fromUtf16(c.line).toStdString();
}

TEST_F(ScriptStore, FindMacroSubTakesTheFirstOfEqualNamesAndIsCaseSensitive) {
    ASSERT_TRUE(CompileMacroText(
        {"#// demo", "#a := 1", "", "#// other", "", "#// demo", "#a := 2"}));
    // index starts at 7 so that a failed lookup can be seen to leave it untouched.
    int index = 7;
    // Slots 0 and 2 are both named demo; the lookup returns the first.
    EXPECT_TRUE(FindMacroSub(QStringLiteral("demo"), index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(FindMacroSub(QStringLiteral("other"), index));
    EXPECT_EQ(index, 1);
    index = 7;
    EXPECT_FALSE(FindMacroSub(QStringLiteral("Demo"), index));
    EXPECT_EQ(index, 7);
}

TEST_F(ScriptStore, ARebuiltSlotKeepsNoTriggerOfItsFormerSub) {
    ASSERT_TRUE(CompileMacroText({"#// up", "#OnMouseup", "#On a Change"}));
    EXPECT_TRUE(MacroCommands.block[0]->OnmouseupExec);
    EXPECT_FALSE(MacroCommands.block[0]->onparamtable.isEmpty());
    // Compiling again into slot 0 must clear both triggers, or the plain sub would still run on
    // mouse-up and on a change of a.
    ASSERT_TRUE(CompileMacroText({"#// plain", "#a := 1"}));
    EXPECT_FALSE(MacroCommands.block[0]->OnmouseupExec);
    EXPECT_TRUE(MacroCommands.block[0]->onparamtable.isEmpty());
    EXPECT_TRUE(MacroCommands.block[0]->visible);
}

TEST_F(ScriptStore, SetlineGrowsTheProgramAndKeepsFormulasForAnEmptyList) {
    TMacroCommandsub sub;
    TarrayOfTTarvikfunction f(1);
    f[0].TextType = QStringLiteral("1");
    sub.Setline(2, 5, 24, 7, QStringLiteral("m"), f);
    ASSERT_EQ(sub.count(), 3);
    EXPECT_EQ(sub.lines[2].sourceLine, 5);
    EXPECT_EQ(sub.lines[2].parameter, 7);
    // An empty formula list keeps the formula set before, while the type is replaced.
    sub.Setline(2, 6, 1, 0, QString(), {});
    EXPECT_EQ(sub.lines[2].Stype, 1);
    ASSERT_EQ(sub.lines[2].gfunc.size(), 1u);
    sub.Clear();
    EXPECT_EQ(sub.count(), 0);
}

// A project read or an undo compiles the scripts of the note list; scripts that do not compile
// leave the store empty.
TEST_F(ScriptStore, ReloadedNotesCompileTheirScriptsOrNone) {
    InitMacro();
    MemoLines = QStringList{"sticker", "#// go", "#a := 2"};
    // The notice compiles the note list; the sticker line is not script and is skipped.
    NotifyDocument(TDocumentChange::NotesRead);
    ASSERT_EQ(MacroCommands.count(), 1);
    EXPECT_TRUE(MacroCommands.block[0]->compiled);

    MemoLines = QStringList{"#// go", "#a := ", "#b := (1"};
    NotifyDocument(TDocumentChange::NotesRead);
    EXPECT_EQ(MacroCommands.count(), 0);
    // A single message is shown, naming b := (1, and no sub is kept from the failed compile.
    EXPECT_EQ(messages.shown, QStringList{"無効な式です : b := (1"});
    // Cleared so that this note list does not carry into later tests.
    MemoLines.clear();
}

} // namespace
