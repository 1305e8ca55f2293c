// The notes panel's script buttons and presentation mode in the data panel, offscreen: one
// button per compiled sub with its caption and show flag, a click running its sub, a project
// loaded and edited with undo, the notes panel's height, and presentation mode toggled.
#include "app/module_order.h"
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/macro_store.h"
#include "core/notes_services.h"
#include "core/project_globals.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "core/undo_stores.h"
#include "core/window_offsets.h"
#include "datapanel/main_console.h"
#include "datapanel/notes_panel.h"
#include "datapanel/object_rows.h"
#include "datapanel/param_panel.h"
#include "datapanel/presentation_mode.h"
#include "datapanel/prm_list.h"
#include "datapanel/project_lifecycle.h"
#include "dialogs/dialog_globals.h"
#include "document/document_history.h"
#include "document/panel_state.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "links/project_hooks.h"
#include "platform/settings_store.h"
#include "script/macro_compile.h"
#include "script/macro_state.h"
#include "script/sticker_host.h"
#include "tests/support/scripted_messages.h"
#include "tests/ui/data_panel_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int Notes7 = 7;

// Each test starts from an empty sub store and puts one back when done, so subs never carry from
// one test to the next.
class ScriptButtons : public DataPanelFixture {
protected:
    void SetUp() override {
        DataPanelFixture::SetUp();
        MacroCommands.Init();
    }
    void TearDown() override {
        // Presentation mode is a global, so a test that leaves it on is switched back here, while
        // the console that TogglePresentationMode needs still exists.
        if (PresentationMode) TogglePresentationMode(*console);
        console.reset();
        MacroCommands.Init();
        // The notes text and the project path are globals that the notes and project tests set.
        MemoLines.clear();
        ProjectPath.clear();
        DataPanelFixture::TearDown();
    }

    // The captions of the buttons that show, in order.
    QStringList Shown() const {
        // Slots run from 0 to MacroSubSlots inclusive; a slot stays null until a button is first
        // made for it, and hidden buttons are left out.
        QStringList captions;
        for (int k = 0; k <= MacroSubSlots; ++k)
            if (const QPushButton* b = console->SBScript[k]; b && !b->isHidden()) captions << b->text();
        return captions;
    }
    int Made() const {
        int n = 0;
        // Counts every slot that holds a button, hidden or shown.
        for (int k = 0; k <= MacroSubSlots; ++k) n += console->SBScript[k] != nullptr;
        return n;
    }
    // A store of n untranslated subs named "s0".. as the compiler leaves it.
    static void Store(const QStringList& names) {
        MacroCommands.Init();
        // Each sub holds only its header line, so it has a name and no statements.
        for (const QString& name : names) MacroCommands.Add(name, {QStringLiteral("#// ") + name});
    }
};

TEST_F(ScriptButtons, OneButtonPerSubWithItsCaptionAndShowFlag) {
    // With no subs in the store, no button is made at all.
    SetSBScript(*console);
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(Made(), 0);

    Store({"up", "hidden", "a&b"});
    // Sub 1 ("hidden") is kept out of the shown list by its visible flag alone.
    MacroCommands.block[1]->visible = false;
    NotifyDocument(TDocumentChange::Scripts); // as the compiler sends it
    // A single & in a Qt button caption marks a shortcut letter, so "a&b" is shown through the
    // doubled "a&&b".
    EXPECT_EQ(Shown(), (QStringList{"up", "a&&b"}));
    EXPECT_EQ(ScriptButtonCaption(QStringLiteral("a&b")), QStringLiteral("a&&b"));
    EXPECT_EQ(MacroCommands.block[2]->name, QStringLiteral("a&b")); // Call still finds "a&b"
    const QPushButton* first = console->SBScript[0];
    EXPECT_EQ(first->toolTip(), QStringLiteral("スクリプトの実行"));
    EXPECT_FALSE(first->isFlat());
    EXPECT_FALSE(first->icon().isNull());
    EXPECT_EQ(first->x(), 4);
    EXPECT_EQ(first->width(), 800);

    QStringList thirty;
    for (int k = 0; k < 30; ++k) thirty << QStringLiteral("s%1").arg(k);
    Store(thirty);
    // A rebuild with 30 subs shows all 30 buttons in store order.
    SetSBScript(*console);
    EXPECT_EQ(Shown(), thirty);
    EXPECT_EQ(Made(), 30);

    Store({"only"});
    // One sub after thirty: the spare 29 buttons are only hidden, so Made still counts 30.
    SetSBScript(*console);
    EXPECT_EQ(Shown(), QStringList{"only"});
    EXPECT_EQ(Made(), 30); // made once, hidden when not needed
}

TEST_F(ScriptButtons, ClickRunsItsSubUnlessOneRuns) {
    // Each sub appends its number to the digits of a, so a tells which ran in which order.
    ASSERT_TRUE(CompileMacroText({"#// s0", "#a := a * 10 + 1", "", "#// s1", "#a := a * 10 + 2",
                                  "", "#// s2", "#a := a * 10 + 3"}));
    SetSBScript(*console);
    // Parameter 1 holds a. Clicking s2 and then s0 gives 0*10+3 = 3 and then 3*10+1 = 31.
    Parameters[1].value = 0;
    console->SBScript[2]->click();
    console->SBScript[0]->click();
    EXPECT_EQ(Parameters[1].value, 31);
    // While a macro is running, a click does nothing; had s1 run, a would be 312.
    MacroRunning = true;
    console->SBScript[1]->click();
    // Cleared at once, since TearDown does not reset it.
    MacroRunning = false;
    EXPECT_EQ(Parameters[1].value, 31);
}

// What a script writes shows in the panel as the user's own clicks would: the name button of a
// hidden function down, the parameter's new step and value, the after-image button down.
TEST_F(ScriptButtons, AScriptsWritesShowInTheRows) {
    // y1 = a*x is made visible and given a row, and both row kinds are notified, so the panel has
    // rows for y1 and a before the script writes to them.
    TTarvikfunction& y1 = YfxFunctions[1].equation;
    y1.TextType = QStringLiteral("a*x");
    ASSERT_TRUE(CompileFormulaText(y1, KindExplicit));
    YfxFunctions[1].visible = true;
    PanelState.YfxRows.order[1] = 1;
    NotifyObjects(TRowKind::Yfx);
    NotifyObjects(TRowKind::Param);
    // Any message box is answered OK; the empty shown list checked at the end means the script
    // raised none.
    ScriptedMessages answers(mrOk);
    ASSERT_TRUE(CompileMacroText(
        {"#// show", "#HideObj(y1)", "#SetStepSize(a, 0.5)", "#a := 3", "#AimgOff"}));
    console->SBScript[0]->click();
    EXPECT_FALSE(YfxFunctions[1].visible);
    // In these rows a checked name button stands for a hidden function, and a checked after-image
    // button for AimgOff, so each script's effect shows as the reverse check.
    EXPECT_TRUE(console->Rows->YfxList[1].Letter->isChecked());
    EXPECT_EQ(console->Params->PrmList[1]->Cbdelta->text(), QStringLiteral("0.5"));
    EXPECT_EQ(console->Params->PrmList[1]->Ebox->text(), QStringLiteral("3"));
    EXPECT_TRUE(console->SBAimg->isChecked());
    EXPECT_TRUE(answers.shown.isEmpty());

    // Compiling again replaces the store, so button 0 now runs the second script.
    ASSERT_TRUE(CompileMacroText({"#// show", "#ShowObj(y1)", "#AimgOn"}));
    console->SBScript[0]->click();
    EXPECT_TRUE(YfxFunctions[1].visible);
    EXPECT_FALSE(console->Rows->YfxList[1].Letter->isChecked());
    EXPECT_FALSE(console->SBAimg->isChecked());
}

TEST_F(ScriptButtons, NotesPanelHeightCountsStickersAndShownButtons) {
    const int stickers = 2, buttons = 2;
    for (int i = 1; i <= stickers; ++i) {
        // Sticker slots 1 and 2 are docked in the notes panel with pictures 120x30 and 120x40.
        TMemoImage* image = StickerHost().Images[i];
        ASSERT_NE(image, nullptr);
        image->Parent = TStickerParent::Docked; // in the notes panel
        image->Visible = true;
        image->Picture.SetSize(120, 20 + 10 * i);
    }
    Store({"one", "two", "off"});
    // "off" is hidden, so two buttons count toward the height.
    MacroCommands.block[2]->visible = false;
    for (const bool presentation : {false, true}) {
        SCOPED_TRACE(presentation);
        // Normal layout is checked first, then presentation layout, toggling only when the mode
        // differs.
        if (PresentationMode != presentation) TogglePresentationMode(*console);
        SetSBScript(*console);
        QFont font = console->SBScript[0]->font();
        font.setPointSize(presentation ? 24 : 12);
        // Button height is the font's pixel size at 12 pt (24 pt in presentation) times 1.8,
        // rounded.
        const int buttonHeight = qRound(QFontInfo(font).pixelSize() * 1.8);
        EXPECT_EQ(console->SBScript[0]->height(), buttonHeight);
        int stickerHeights = 0;
        for (int i = 1; i <= stickers; ++i) stickerHeights += StickerHost().Images[i]->Height() + Scaled(2);
        // From the top: Scaled(27), each docked sticker plus a Scaled(2) gap, Scaled(3), the shown
        // buttons stacked without gaps, and Scaled(2) at the bottom; hidden buttons add nothing.
        const int expected = Scaled(27) + stickerHeights + Scaled(3) + buttons * buttonHeight + Scaled(2);
        EXPECT_EQ(NotesPanelHeight(*console), expected);
        EXPECT_EQ(console->Spanel[Notes7]->height(), expected);
        EXPECT_EQ(console->SBScript[1]->y(), console->SBScript[0]->y() + buttonHeight);
        EXPECT_EQ(console->SBScript[0]->y(), Scaled(27) + stickerHeights + Scaled(3));
    }
}

TEST(PresentationShift, MovesLeftOnlyWhenThereIsRoom) {
    // Zero while the first argument is no larger than the second. At 1960 against 1920 the
    // overflow is 40: a third argument of 100 or 40 gives the 40, while 20 is less than 40 and
    // gives 0.
    EXPECT_EQ(PresentationShift(1900, 1920, 100), 0); // fits
    EXPECT_EQ(PresentationShift(1920, 1920, 100), 0);
    EXPECT_EQ(PresentationShift(1960, 1920, 100), 40);
    EXPECT_EQ(PresentationShift(1960, 1920, 40), 40);
    EXPECT_EQ(PresentationShift(1960, 1920, 20), 0); // the graph window has no room
}

TEST_F(ScriptButtons, ViewMenuItemTogglesPresentationMode) {
    // The menu item is found through its object name.
    ASSERT_EQ(console->npresentation->objectName(), QStringLiteral("npresentation"));
    EXPECT_EQ(console->npresentation->text(), QStringLiteral("プレゼンテーションモード"));
    EXPECT_FALSE(console->npresentation->isChecked());
    // Each trigger flips the mode and the item's check mark together.
    console->npresentation->trigger();
    EXPECT_TRUE(PresentationMode);
    EXPECT_TRUE(console->npresentation->isChecked());
    console->npresentation->trigger();
    EXPECT_FALSE(PresentationMode);
    EXPECT_FALSE(console->npresentation->isChecked());
}

TEST_F(ScriptButtons, PresentationToggledTwiceGivesTheSizesBack) {
    const TParamPanel& params = *console->Params;
    // Indexes 5 and 6 are the formula text size and the script row text size; the rest are widths
    // and row heights.
    const auto sizes = [&] {
        std::vector<int> s{console->width(), params.RowHeight(), PanelRowHeight,
                           params.PrmList[1]->Ebox->width(), params.PrmList[1]->BtnUp->width(),
                           FormulaTextSize(), ScriptRowTextSize};
        return s;
    };
    const std::vector<int> normal = sizes();
    // A local window is put in FormIvalue so the toggle hides it. The old pointer goes back right
    // after, because the local dies with the test.
    QWidget integral; // the integral window closes
    integral.show();
    const QPointer<QWidget> savedIntegral = FormIvalue;
    FormIvalue = &integral;
    TogglePresentationMode(*console);
    FormIvalue = savedIntegral;
    EXPECT_FALSE(integral.isVisible());
    EXPECT_TRUE(PresentationMode);
    const std::vector<int> large = sizes();
    EXPECT_GT(large[0], normal[0]);
    EXPECT_GT(large[1], normal[1]);
    // The two text sizes exactly double; the widths and row heights need only grow.
    EXPECT_EQ(large[5], 2 * normal[5]);
    EXPECT_EQ(large[6], 2 * normal[6]);
    TogglePresentationMode(*console);
    EXPECT_FALSE(PresentationMode);
    // A second toggle gives every recorded size back unchanged.
    EXPECT_EQ(sizes(), normal);
}

TEST_F(ScriptButtons, PictureOfThePanelInPresentationMode) {
    MemoLines = QStringList{"#// a をふやす", "#a := a + 1", "", "#// b & c", "#b := 2"};
    // Reading the notes compiles their two subs and rebuilds the buttons.
    NotifyDocument(TDocumentChange::NotesRead);
    TogglePresentationMode(*console);
    const QPixmap shot = console->Spanel[Notes7]->grab();
    ASSERT_FALSE(shot.isNull());
    // The picture is saved next to the test binary for viewing.
    EXPECT_TRUE(shot.save(QDir(QCoreApplication::applicationDirPath()).filePath("script_buttons_presentation.png")));
    EXPECT_EQ(Shown(), (QStringList{"a をふやす", "b && c"}));
}

// Through a project file: loaded, a button run, an edit that drops a sub, undone and redone.
TEST_F(ScriptButtons, LoadedProjectGetsItsButtonsAndUndoFollowsTheNotes) {
    ScriptedMessages answers(mrOk);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("scripts.tvk"));
    const TProjectHooks saved = ProjectHooks();
    // The save dialog is replaced by one that returns the temporary file, so no dialog opens.
    ProjectHooks().SaveFileName = [&file](QWidget*, const TProjectHooks::TFileDialog&) { return file; };
    MemoLines = QStringList{"#// five", "#a := 5", "", "#// seven", "#b := 7"};
    // The two-sub notes are written to the file before NewProject clears them. ClearUndo leaves
    // only later steps to undo.
    console->NewWriteClick();
    NewProject();
    ClearUndo();
    EXPECT_TRUE(Shown().isEmpty());

    ASSERT_TRUE(OpenProjectByName(console.get(), file));
    EXPECT_EQ(Shown(), (QStringList{"five", "seven"}));
    console->SBScript[0]->click();
    // "five" sets a to 5, while b keeps its value of 1 because "seven" did not run.
    EXPECT_EQ(Parameters[1].value, 5);
    EXPECT_EQ(Parameters[2].value, 1);

    // The note window's OK with the second sub removed: the state before it is kept first.
    PushUndo();
    MemoLines = QStringList{"#// five", "#a := 5"};
    NotifyDocument(TDocumentChange::NotesRead);
    EXPECT_EQ(Shown(), QStringList{"five"});
    // Undo brings back the notes with both subs, and the buttons follow them.
    Undo();
    EXPECT_EQ(Shown(), (QStringList{"five", "seven"}));
    Redo();
    EXPECT_EQ(Shown(), QStringList{"five"});
    ProjectHooks() = saved;
}

} // namespace
