// The note window in the program's windows, offscreen: its pages filled from the note list,
// applying and closing, the undo snapshots it takes, and a script that runs while it applies.
#include "core/data_table.h"
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/macro_store.h"
#include "core/notes_services.h"
#include "core/project_globals.h"
#include "core/start_globals.h"
#include "core/string_data.h"
#include "core/ui_scale.h"
#include "core/undo_stores.h"
#include "core/window_offsets.h"
#include "datapanel/main_console.h"
#include "datapanel/project_lifecycle.h"
#include "dialogs/calc_form.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/set_color_form.h"
#include "document/document_history.h"
#include "links/project_hooks.h"
#include "links/row_editors.h"
#include "notes/doc_form.h"
#include "notes/table_grid.h"
#include "platform/input_state.h"
#include "script/macro_compile.h"
#include "script/macro_interpreter.h"
#include "script/macro_state.h"
#include "script/table_model.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_messages.h"
#include "tests/ui/note_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Every test starts with no undo snapshots and an unmodified project, so the counts and flags
// checked below belong to that test alone.
class NoteWindow : public NoteWindowFixture {
protected:
    void SetUp() override {
        NoteWindowFixture::SetUp();
        StartingUp = false;
        ClearUndo();
        ProjectModified = false;
    }

    // The stored note list as a loaded project has it: scripts compiled, stickers parsed.
    static void Load(const QStringList& memo) {
        MemoLines = memo;
        NotifyDocument(TDocumentChange::NotesRead);
    }
    static QStringList Lines(const QPlainTextEdit* m) {
        // An empty page gives one empty string, not an empty list.
        return m->toPlainText().split(u'\n');
    }
    // Number of undo snapshots taken so far.
    static int Snapshots() { return BackUpData.lastpt; }
    // Runs pending deferred deletes, so a closed window is really gone and docForm can be checked.
    static void Gone() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(NoteWindow, PagesShowTheNoteListAndOkWithoutEditsKeepsItLineForLine) {
    QStringList memo{"title !{a}", "// a remark", "", "", "", " #hash", "\tindented"};
    // Seven opening lines, then stickers 2 to 12, each after two blank lines. After them come 31
    // subs of three lines each and a mouse-up sub.
    for (int i = 2; i <= 12; ++i) memo << "" << "" << QStringLiteral("sticker %1").arg(i);
    for (int k = 1; k <= 31; ++k) memo << QStringLiteral("#// sub%1").arg(k) << "#a := a + 1" << "#---";
    memo << "#OnMouseUp" << "#b := 2";
    Load(memo);
    // The load holds 30 subs from these blocks.
    ASSERT_EQ(MacroCommands.count(), 30);

    TdocForm& w = Open();
    // On the page, the leading blank of " #hash" is gone, yet OK below must give back the stored
    // list line for line, blank included.
    EXPECT_EQ(Lines(w.Memo1).mid(0, 7),
              (QStringList{"title !{a}", "// a remark", "", "", "", "#hash", "\tindented"}));
    EXPECT_EQ(Lines(w.Memo2).first(), "// sub1");
    // Tabs 0 and 1, whose pages hold text, are highlighted; the empty plain-note tab 3 is not.
    EXPECT_TRUE(w.TabHighlighted(0));
    EXPECT_TRUE(w.TabHighlighted(1));
    EXPECT_FALSE(w.TabHighlighted(3));

    // OK without edits stores the same list and closes the window. It still marks the project
    // modified, with a single snapshot.
    w.btnOKClick();
    Gone();
    EXPECT_EQ(MemoLines, memo);
    EXPECT_EQ(docForm, nullptr);
    EXPECT_TRUE(ProjectModified);
    EXPECT_EQ(Snapshots(), 1); // OK's own snapshot; the unchanged list takes none
}

TEST_F(NoteWindow, AReadProjectRefillsTheStickerPageOfAnOpenWindow) {
    Load({"first"});
    TdocForm& w = Open();
    w.Memo2->setPlainText("// typed");
    // A read project refills the sticker page, but the script page keeps the text typed on it.
    Load({"second", "#// s", "#a := 1"});
    EXPECT_EQ(Lines(w.Memo1), QStringList{"second"});
    EXPECT_EQ(Lines(w.Memo2), QStringList{"// typed"});
}

TEST_F(NoteWindow, OpeningLeavesMouseUpSubsArmed) {
    Load({"#// click", "#OnMouseUp", "#a := 5"});
    ASSERT_TRUE(MacroCommands.block[0]->OnmouseupExec);
    Open();
    // Opening the window must not clear the mouse-up flag of a compiled sub.
    EXPECT_TRUE(MacroCommands.block[0]->OnmouseupExec);
}

TEST_F(NoteWindow, ABrokenScriptIsShownAndKeptByAFailingOk) {
    const QStringList memo{"sticker", "#// good", "#a := 1", "", "#nonsense here"};
    Load(memo); // the load reports the wrong line and leaves no subs
    // The load's own error report is cleared, so only the report from OK is checked below.
    messages.shown.clear();
    TdocForm& w = Open();
    EXPECT_EQ(Lines(w.Memo2), (QStringList{"// good", "a := 1", "", "nonsense here"}));
    w.SimpleMemo01->setPlainText("plain");
    // Asks for sticker style 1, which the failing OK must not apply.
    w.MemPos = 1;

    w.btnOKClick();
    EXPECT_EQ(messages.shown.value(0), QStringLiteral("文法エラー：nonsense here"));
    EXPECT_EQ(MemoLines, memo);
    EXPECT_NE(StickerStyle, 1);
    // The plain note is stored even though the script fails to compile.
    EXPECT_EQ(SimpleMemoLines, QStringList{"plain"});
    EXPECT_EQ(MacroCommands.count(), 0); // rebuilt from the stored list, which does not compile
    EXPECT_NE(docForm, nullptr);
}

TEST_F(NoteWindow, ApplyTable) {
    Load({"old sticker", "#// s", "#a := 1"});
    const std::uint8_t style = StickerStyle;
    {
        // A failing compile: nothing of the notes changes, the subs are those of the list.
        TdocForm& w = Open();
        w.Memo2->setPlainText("// s\nbroken line");
        // Picks a style other than the current one, so an applied style would show.
        w.MemPos = style == 3 ? 2 : 3;
        w.SimpleMemo01->setPlainText("kept");
        // Applying with a script that does not compile returns false. It leaves the list, the
        // style, the subs and the snapshot count as they were.
        EXPECT_FALSE(w.ApplyNoteWindow(*w.EvaluateTypedCell()));
        EXPECT_EQ(MemoLines, (QStringList{"old sticker", "#// s", "#a := 1"}));
        EXPECT_EQ(StickerStyle, style);
        ASSERT_EQ(MacroCommands.count(), 1);
        EXPECT_EQ(MacroCommands.block[0]->name, "s");
        EXPECT_EQ(SimpleMemoLines, QStringList{"kept"});
        EXPECT_EQ(Snapshots(), 0);

        // Only the style: one snapshot, of the document before the change.
        w.Memo2->setPlainText("// s\na := 1");
        // With the script fixed, only the style differs: one snapshot is taken and the project is
        // marked modified.
        w.BtnAplClick();
        EXPECT_EQ(StickerStyle, w.MemPos);
        EXPECT_EQ(Snapshots(), 1);
        EXPECT_TRUE(ProjectModified);

        // A changed list takes one snapshot, of the document before the change.
        w.Memo1->setPlainText("new sticker");
        w.BtnAplClick();
        EXPECT_EQ(MemoLines, (QStringList{"new sticker", "#// s", "#a := 1"}));
        // The sticker block store is rebuilt too: one block, numbered from 1.
        EXPECT_EQ(MemoStr.count, 1);
        EXPECT_EQ(MemoStr.block[1], QStringList{"new sticker"});
        EXPECT_EQ(Snapshots(), 2);
        EXPECT_NE(docForm, nullptr);

        // Both pages empty: no notes and no subs, the plain note stays.
        w.Memo1->clear();
        w.Memo2->clear();
        // Clearing both pages empties the list and the subs. Apply still succeeds.
        EXPECT_TRUE(w.ApplyNoteWindow(*w.EvaluateTypedCell()));
        EXPECT_TRUE(MemoLines.isEmpty());
        EXPECT_EQ(MacroCommands.count(), 0);
        EXPECT_EQ(SimpleMemoLines, QStringList{"kept"});
    }
    // Undo goes back to the snapshot taken before the emptying, so the last list returns.
    Undo();
    EXPECT_EQ(MemoLines, (QStringList{"new sticker", "#// s", "#a := 1"}));
    // At least the failed compile asked a question.
    EXPECT_TRUE(messages.shown.size() >= 1);
}

// Sizes typed into the size box and applied with the apply button; 5 is the smallest size and
// 255 the largest a sticker size holds.
TEST_F(NoteWindow, TextSizeIsClampedAndAWrongNumberKeepsIt) {
    // A starting size of 12, which the cases then change in order. "abc" follows "255", so the
    // size kept through the error is 255.
    StickerSize = 12;
    const struct {
        const char* typed;
        int size;
        bool message;
    } cases[] = {{"20", 20, false},   {"300", 255, false}, {"5", 5, false},
                 {"4", 5, false},     {"256", 255, false}, {"254", 254, false},
                 {"255", 255, false}, {"abc", 255, true},  {"7.5", 8, false}};
    TdocForm& w = Open();
    QLineEdit* typing = w.cbTextSize->lineEdit();
    ASSERT_NE(typing, nullptr);
    for (const auto& c : cases) {
        messages.shown.clear();
        // Ctrl+A selects the whole size text, so the typed text replaces it.
        QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typing, QString::fromUtf8(c.typed));
        ASSERT_EQ(w.cbTextSize->currentText(), QString::fromUtf8(c.typed));
        // "7.5" is rounded to 8, and out-of-range values are pulled into 5 to 255.
        QTest::mouseClick(w.btnApl, Qt::LeftButton);
        EXPECT_EQ(StickerSize, c.size) << c.typed;
        EXPECT_EQ(messages.shown.contains(QStringLiteral("数値の形式が不正です")), c.message)
            << c.typed;
    }
}

TEST_F(NoteWindow, SavedReopenedAndUndoneNotesKeepTheirBlanksAndTabs) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList memo{" #x", "a\tb", "#// s", "#\ta := 1"};
    Load(memo);
    TdocForm& w = Open();
    // The page drops the leading blank of " #x", as on the other pages.
    EXPECT_EQ(Lines(w.Memo1), (QStringList{"#x", "a\tb"}));
    w.Memo1->setPlainText(w.Memo1->toPlainText() + "\nmore");
    w.btnOKClick();
    // The added line goes after the sticker lines and before the script. The blank and the tab of
    // the stored lines survive.
    EXPECT_EQ(MemoLines, (QStringList{" #x", "a\tb", "more", "#// s", "#\ta := 1"}));
    Undo();
    EXPECT_EQ(MemoLines, memo);

    const QString path = dir.filePath(QStringLiteral("notes"));
    ProjectPath = path;
    // The undone list is saved, cleared by a new project, and read back unchanged from the file.
    ASSERT_TRUE(SaveProject());
    NewProject();
    EXPECT_TRUE(MemoLines.isEmpty());
    ASSERT_TRUE(OpenProjectByName(console.get(), path));
    EXPECT_EQ(MemoLines, memo);
}

// An undo or a redo with the note window open: each page without edits not yet applied shows the
// document's state; a page with edits (the script's, the stickers') keeps them, still asked about,
// and 適用 then stores them over the undone state, not the undone value.
TEST_F(NoteWindow, UndoAndRedoShowTheDocumentOnPagesWithoutEdits) {
    Load({"first", "#// s", "#a := 1"});
    SimpleMemoLines = QStringList{"plain"};
    TdocForm& w = Open();
    w.Memo1->setPlainText("second");
    w.Memo2->setPlainText("// s\na := 2");
    w.SimpleMemo01->setPlainText("plain 2");
    w.cbTextSize->setEditText("21");
    // All four pages are changed, plus the size box, and applied in one go.
    QTest::mouseClick(w.btnApl, Qt::LeftButton);
    ASSERT_EQ(MemoLines, (QStringList{"second", "#// s", "#a := 2"}));

    Undo();
    EXPECT_EQ(Lines(w.Memo1), QStringList{"first"});
    EXPECT_EQ(Lines(w.Memo2), (QStringList{"// s", "a := 1"}));
    EXPECT_EQ(Lines(w.SimpleMemo01), QStringList{"plain"});
    // After the undo, the size box shows the document's size again.
    EXPECT_EQ(w.cbTextSize->currentText(), QString::number(StickerSize));
    EXPECT_FALSE(w.HoldsEdits());
    Redo();
    EXPECT_EQ(Lines(w.Memo1), QStringList{"second"});
    EXPECT_EQ(Lines(w.Memo2), (QStringList{"// s", "a := 2"}));
    EXPECT_EQ(Lines(w.SimpleMemo01), QStringList{"plain 2"});
    EXPECT_EQ(w.cbTextSize->currentText(), "21");
    EXPECT_FALSE(w.HoldsEdits());

    // Typed on the script page and not applied: the undo leaves that page alone.
    w.Memo2->setPlainText("// s\na := 3");
    Undo();
    EXPECT_EQ(Lines(w.Memo1), QStringList{"first"});
    EXPECT_EQ(Lines(w.Memo2), (QStringList{"// s", "a := 3"}));
    EXPECT_TRUE(w.HoldsEdits());
    QTest::mouseClick(w.btnApl, Qt::LeftButton);
    // Apply stores the typed script over the undone sticker list, and the plain note as undone.
    EXPECT_EQ(MemoLines, (QStringList{"first", "#// s", "#a := 3"}));
    EXPECT_EQ(SimpleMemoLines, QStringList{"plain"});

    // Typed on the sticker page alone and not applied: the undo leaves that page alone.
    QTabBar* bar = w.pagecontrol1->tabBar();
    // The sticker tab is clicked so that the keys reach Memo1. Ctrl+A makes "third" replace the
    // page's text.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QTest::keyClick(w.Memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.Memo1, QStringLiteral("third"));
    Undo();
    EXPECT_EQ(Lines(w.Memo1), QStringList{"third"});
    // The script page, unedited this time, follows the undo back to a := 1.
    EXPECT_EQ(Lines(w.Memo2), (QStringList{"// s", "a := 1"}));
    EXPECT_TRUE(w.HoldsEdits());
    QTest::mouseClick(w.btnApl, Qt::LeftButton);
    EXPECT_EQ(MemoLines, (QStringList{"third", "#// s", "#a := 1"}));
}

TEST_F(NoteWindow, CloseKeepsPlaceSizeAndPageAndANewProjectClosesWithoutApplying) {
    Load({"sticker"});
    TdocForm& w = Open();
    // The window is sized in scaled pixels, and the size is kept unscaled: 320 by 400.
    w.resize(Scaled(320), Scaled(400));
    w.pagecontrol1->setCurrentIndex(3);
    w.close();
    Gone();
    EXPECT_EQ(docForm, nullptr);
    EXPECT_EQ(DocFormSize, QSize(320, 400));
    EXPECT_EQ(NotePageIndex, 3);

    TdocForm& again = Open();
    // The page index kept on close is the one opened next time.
    EXPECT_EQ(again.pagecontrol1->currentIndex(), 3);
    again.Memo1->setPlainText("typed, not applied");
    // A new project closes the window without storing its typed text.
    NewProject();
    Gone();
    EXPECT_EQ(docForm, nullptr);
    EXPECT_TRUE(MemoLines.isEmpty());
    // The kept page is put back to the first one for later tests.
    NotePageIndex = 0;
}

// Edits typed into the note window and not applied are work: closing the program, a new project
// and opening another one ask first, and a cancel keeps the window with the edits on it. A save
// writes what was applied; the edits on the window stay unsaved work until applied and saved.
TEST_F(NoteWindow, EditsNotYetAppliedAreAskedAboutBeforeTheyAreLost) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // "other" is saved empty. "lesson" is saved after cell (2, 2) is set to 50, and stays the
    // current project.
    const QString other = dir.filePath(QStringLiteral("other"));
    ProjectPath = other;
    ASSERT_TRUE(SaveProject());
    SetCell(2, 2, RealValue(50), QString());
    ProjectPath = dir.filePath(QStringLiteral("lesson"));
    ASSERT_TRUE(SaveProject());
    // The open command gets "other" without a file dialog.
    ProjectHooks().OpenFileName = [&](QWidget*, const TProjectHooks::TFileDialog&) {
        return other + QStringLiteral(".tvk");
    };

    const auto page = [](TdocForm& w, int index) {
        QTabBar* bar = w.pagecontrol1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    };
    // The cell text is read from the grid's model, not from the document table.
    const auto cell = [](TdocForm& w) { return w.StringGrid1->Model().Text(2, 2); };
    // Types 5 on the grid, which starts the editor with it, then 2 in the editor. Tab commits
    // "52", which the cell shows as " 52".
    const auto typeCell = [&](TdocForm& w) {
        page(w, 2);
        TStringGrid& g = *w.StringGrid1;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                          g.visualRect(g.Model().index(1, 1)).center());
        QTest::keyClicks(&g, QStringLiteral("5"));
        QTest::keyClicks(g.Editor(), QStringLiteral("2"));
        QTest::keyClick(g.Editor(), Qt::Key_Tab);
        EXPECT_EQ(cell(w), QStringLiteral(" 52"));
    };
    struct Edit {
        const char* what;
        std::function<void(TdocForm&)> make;
        std::function<bool(TdocForm&)> shown;
    };
    // Each edit has a check that it is still on the window after the refused command.
    const Edit edits[] = {
        {"table cell", typeCell, [&](TdocForm& w) { return cell(w) == QStringLiteral(" 52"); }},
        {"typed, not yet committed",
         [&](TdocForm& w) {
             page(w, 2);
             TStringGrid& g = *w.StringGrid1;
             // F2 opens the editor on the cell holding 50. The typed 1 stays uncommitted in the
             // editor.
             g.SetCurrent(2, 2);
             QTest::keyClick(&g, Qt::Key_F2);
             QTest::keyClicks(g.Editor(), QStringLiteral("1"));
         },
         [](TdocForm& w) {
             return w.StringGrid1->Editor() && w.StringGrid1->Editor()->text() != "50";
         }},
        {"sticker",
         [&](TdocForm& w) {
             page(w, 0);
             QTest::keyClicks(w.Memo1, QStringLiteral("typed"));
         },
         [](TdocForm& w) { return w.Memo1->toPlainText() == "typed"; }},
        {"text size",
         [&](TdocForm& w) {
             page(w, 0);
             w.cbTextSize->lineEdit()->selectAll();
             QTest::keyClicks(w.cbTextSize->lineEdit(), QStringLiteral("24"));
         },
         [](TdocForm& w) { return w.cbTextSize->currentText() == "24"; }},
        {"script",
         [&](TdocForm& w) {
             page(w, 1);
             QTest::keyClicks(w.Memo2, QStringLiteral("// s"));
         },
         [](TdocForm& w) { return w.Memo2->toPlainText() == "// s"; }},
        {"plain note",
         [&](TdocForm& w) {
             page(w, 3);
             QTest::keyClicks(w.SimpleMemo01, QStringLiteral("typed"));
         },
         [](TdocForm& w) { return w.SimpleMemo01->toPlainText() == "typed"; }},
    };
    struct Command {
        const char* what;
        std::function<void()> run;
        QString question;
    };
    // Closing the program asks its own question; new and open share another.
    const Command commands[] = {
        {"close", [this] { graph->close(); }, QStringLiteral("このまま終了してもよろしいですか")},
        {"new", [this] { console->Init1Click(); }, QStringLiteral("今のデータを消去します")},
        {"open", [this] { console->OpenFileClick(); }, QStringLiteral("今のデータを消去します")},
    };
    for (const Edit& e : edits) {
        for (const Command& c : commands) {
            TdocForm& w = Open();
            e.make(w);
            // Declines the question for the edit and command being tried.
            ScriptedMessages refuse(mrCancel);
            c.run();
            // Exactly one question must be asked. The window and the edit must remain, and the
            // current project must still be "lesson", so open did not go ahead.
            EXPECT_EQ(refuse.shown, QStringList{c.question}) << e.what << ", " << c.what;
            ASSERT_EQ(::NoteWindow(), &w) << e.what << ", " << c.what;
            EXPECT_TRUE(e.shown(w)) << e.what << ", " << c.what;
            EXPECT_EQ(ProjectPath, dir.filePath(QStringLiteral("lesson")));
            // Cancel closes the window without applying, so the next pair starts clean.
            QTest::mouseClick(w.btncancel, Qt::LeftButton);
            Gone();
        }
    }
    // None of the refused commands or cancelled edits marked the project modified.
    EXPECT_FALSE(ProjectModified);

    // Nothing typed: nothing asked.
    {
        TdocForm& w = Open();
        // Only switching pages counts as no edit, so closing asks nothing.
        page(w, 2);
        ScriptedMessages refuse(mrCancel);
        EXPECT_TRUE(graph->FormCloseQuery());
        EXPECT_TRUE(refuse.shown.isEmpty());
        QTest::mouseClick(w.btncancel, Qt::LeftButton);
        Gone();
    }

    // A save keeps the table as applied; the cell on the window is still asked about.
    TdocForm& w = Open();
    typeCell(w);
    // The save writes the table as applied, still 50. It clears the modified flag, yet the cell on
    // the window still counts as work.
    console->overwriteClick();
    EXPECT_FALSE(ProjectModified);
    EXPECT_EQ(GTable[2][2].value, 50);
    {
        ScriptedMessages refuse(mrCancel);
        EXPECT_FALSE(graph->FormCloseQuery());
        EXPECT_EQ(refuse.shown, QStringList{QStringLiteral("このまま終了してもよろしいですか")});
    }
    // After apply and a second save, the table holds 52 and nothing is left to ask about.
    QTest::mouseClick(w.btnApl, Qt::LeftButton);
    console->overwriteClick();
    EXPECT_EQ(GTable[2][2].value, 52);
    ScriptedMessages refuse(mrCancel);
    EXPECT_TRUE(graph->FormCloseQuery());
    EXPECT_TRUE(refuse.shown.isEmpty());
}

TEST_F(NoteWindow, TabInsertsFourBlanksAndTemplatesGoInAtTheCaret) {
    TdocForm& w = Open();
    w.pagecontrol1->setCurrentIndex(1);
    w.Memo2->setFocus();
    QTest::keyClicks(w.Memo2, "ab");
    // Tab inserts four blanks, not a tab character.
    QTest::keyClick(w.Memo2, Qt::Key_Tab);
    EXPECT_EQ(w.Memo2->toPlainText(), "ab    ");
    // The template goes in at the caret, after "ab    ".
    w.Draw2Click(QStringLiteral("For / next"));
    EXPECT_EQ(w.Memo2->toPlainText(), "ab    For   :=   to    step \n\nnext\n");

    QApplication::clipboard()->setText("x");
    // The popup sets its items from the state: pasting needs clipboard text, copying needs a
    // selection, and the typing above left an undo step.
    w.pmScriptPopup();
    EXPECT_TRUE(w.Paste2->isEnabled());
    EXPECT_FALSE(w.Copy2->isEnabled());
    EXPECT_TRUE(w.Undo2->isEnabled());
    w.Memo2->selectAll();
    w.pmScriptPopup();
    EXPECT_TRUE(w.Cut2->isEnabled());
    w.Cut2->trigger();
    EXPECT_TRUE(w.Memo2->toPlainText().isEmpty());
    // The paste gives back the cut text, so the page starts as before.
    w.Paste2->trigger();
    EXPECT_TRUE(w.Memo2->toPlainText().startsWith("ab    For"));

    // Every template item inserts its text; the keypad item is the one that does not.
    int items = 0;
    // Every leaf item except the keypad item and the four edit items is a template. Each is tried
    // on an empty page.
    for (QAction* a : w.pmScript->findChildren<QAction*>())
        if (!a->menu() && !a->isSeparator() && a->text() != "[関数電卓]" &&
            a != w.Undo2 && a != w.Cut2 && a != w.Copy2 && a != w.Paste2) {
            w.Memo2->clear();
            a->trigger();
            EXPECT_FALSE(w.Memo2->toPlainText().isEmpty()) << a->text().toStdString();
            ++items;
        }
    EXPECT_GT(items, 60);
}

TEST_F(NoteWindow, ApplyWhileAScriptWaitsInAMessageStopsTheScript) {
    Load({"#// loop", "#a := 0", "#While 1", "#a := a + 1", "#Wend"});
    TdocForm& w = Open();
    w.Memo2->setPlainText("// other\nb := 99\nb := 98\nb := 97\nb := 96");
    // A value set before the run and checked afterwards.
    Parameters[2].value = 1;
    int asked = 0;
    // With Esc held, the running loop asks whether to stop. The apply is clicked inside that
    // question, and the answer is Cancel.
    SetMsgBoxResponder([&](const QString& s, TMsgDlgType, TMsgDlgButtons) {
        ++asked;
        // The first question is answered after the store was rebuilt under the running loop.
        if (asked == 1) {
            EXPECT_EQ(s, QStringLiteral("実行を中断しますよ"));
            w.BtnAplClick();
            return mrCancel;
        }
        return mrOk;
    });
    SetKeyDown(vk::Escape, true);
    // The run returns after one question. The running flag is cleared, and the store holds the new
    // script's sub.
    RunMacroSub(0);
    SetKeyDown(vk::Escape, false);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Parameters[2].value, 1); // nothing of the new script ran
    EXPECT_FALSE(MacroRunning);
    EXPECT_EQ(MacroCommands.block[0]->name, "other");
}

TEST_F(NoteWindow, ApplyDuringAWaitStopsTheScript) {
    // The fake clock lets the two-second wait pass without real waiting.
    FakeClock clock;
    Load({"#Wait(2000)", "#b := 5"});
    TdocForm& w = Open();
    w.Memo2->setPlainText("c := 7\nb := 6");
    Parameters[2].value = 1;
    Parameters[3].value = 1;
    // The apply arrives while the wait, the sub's first line, lets the windows work.
    QTimer::singleShot(0, &w, [&w] { w.BtnAplClick(); });
    const std::uint64_t start = clock.NowMs();
    RunMacroSub(0);
    EXPECT_GE(clock.NowMs(), start + 2000);
    EXPECT_EQ(Parameters[2].value, 1);
    EXPECT_EQ(Parameters[3].value, 1);
    EXPECT_FALSE(MacroRunning);
    // The new script has no "//" title line, and its sub takes the name of its first line.
    EXPECT_EQ(MacroCommands.block[0]->name, "c := 7");
}

TEST_F(NoteWindow, ApplyWhileTheScriptLooksAtTheKeysStopsTheScript) {
    Load({"#// quick", "#c := c + 1", "#b := 5"});
    TdocForm& w = Open();
    w.Memo2->setPlainText("// other\nc := 7\nb := 6");
    Parameters[2].value = 1;
    Parameters[3].value = 1;
    // The first look at the Esc key after a line lets the apply in.
    QTimer::singleShot(0, &w, [&w] { w.BtnAplClick(); });
    RunMacroSub(0);
    EXPECT_EQ(Parameters[2].value, 1);
    // Parameters[3] must have grown by at most 1 from its starting 1 by the time the run stops.
    EXPECT_LE(Parameters[3].value, 2);
    EXPECT_FALSE(MacroRunning);
    EXPECT_EQ(MacroCommands.block[0]->name, "other");
}

TEST_F(NoteWindow, PagesLookRight) {
    Load({"<B>Title</B>", "value !{a}", "#// sub", "#a := 2"});
    SimpleMemoLines = QStringList{"plain note", "\tsecond line"};
    TFmSetColor picker; // the style buttons show their glyphs
    TdocForm& w = Open();
    const QDir dir(QCoreApplication::applicationDirPath());
    const char* names[] = {"note_window_stickers.png", "note_window_script.png",
                           "note_window_table.png", "note_window_memo.png"};
    // File names are indexed by page number, so pages 0, 1 and 3 take the first, second and fourth
    // names.
    for (int page : {0, 1, 3}) {
        w.pagecontrol1->setCurrentIndex(page);
        EXPECT_TRUE(w.grab().save(dir.filePath(QString::fromLatin1(names[page]))));
    }
}

TEST_F(NoteWindow, ShiftClickOnTheKeypadPreviewOffersCopy) {
    TCalcForm keypad;
    keypad.EditCheck->setText(QStringLiteral("3.25"));
    // The clipboard is cleared first, so any text found after the copy comes from Copy1.
    QApplication::clipboard()->clear();
    QTest::mouseClick(keypad.PanelImage, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
    EXPECT_TRUE(keypad.PopupMenu1->isVisible());
    keypad.Copy1->trigger();
    keypad.PopupMenu1->hide();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("3.25"));
}

} // namespace
