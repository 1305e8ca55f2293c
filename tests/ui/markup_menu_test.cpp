// The markup menu of the keypad's edit, the note window's sticker page and the dialogs' caption
// combos: the tags it wraps a selection in, the formulas it inserts, and what it offers where.
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/start_globals.h"
#include "datapanel/main_console.h"
#include "datapanel/object_rows.h"
#include "dialogs/calc_form.h"
#include "dialogs/point_dialog.h"
#include "dialogs/segment_dialog.h"
#include "document/point_text.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/markup_menu.h"
#include "notes/doc_form.h"
#include "tests/engine/compile_support.h"
#include "tests/support/scripted_messages.h"
#include "tests/ui/data_panel_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Each case gives the text, the selection start and length, the tag number and the menu caption,
// followed by the expected text and caret. With nothing selected, the caret goes after the open
// tag. For example, <Red> puts it at 5. The "&Red" case shows that an accelerator ampersand in the
// caption does not reach the tag. In "pq" with the caret at 1, the vector tag gives "pv{ }q" with
// the caret at 3. A selected "1" without a slash becomes "1/ " inside frac.
TEST(MarkupTags, SelectionAndCaret) {
    const struct {
        const char* text;
        int start, length, tag;
        const char* caption;
        const char* result;
        int caret;
    } cases[] = {
        // Nothing selected, each tag of the menu: the caret after the open tag, in front of
        // "rrggbb" for any colour, at the end for the fraction and the reset.
        {"", 0, 0, 1, "Blue", "<Blue> </Blue>", 6},
        {"", 0, 0, 2, "Red", "<Red> </Red>", 5},
        {"", 0, 0, 2, "&Red", "<Red> </Red>", 5},
        {"", 0, 0, 3, "Green", "<Green> </Green>", 7},
        {"", 0, 0, 4, "Purple", "<Purple> </Purple>", 8},
        {"", 0, 0, 5, "Syan", "<Syan> </Syan>", 6},
        {"", 0, 0, 6, "Gray", "<Gray> </Gray>", 6},
        {"", 0, 0, 7, "Black", "<Black> </Black>", 7},
        {"", 0, 0, 9, "Any Color", "<color=#rrggbb> </color>", 8},
        {"", 0, 0, 11, "大", "<L> </L>", 3},
        {"", 0, 0, 12, "小", "<S> </S>", 3},
        {"", 0, 0, 13, "上付き", "<sup> </sup>", 5},
        {"", 0, 0, 14, "下付き", "<sub> </sub>", 5},
        {"", 0, 0, 21, "太字", "<B> </B>", 3},
        {"", 0, 0, 22, "斜体", "<I> </I>", 3},
        {"", 0, 0, 23, "下線", "<U> </U>", 3},
        {"", 0, 0, 24, "上線", "<Upper> </Upper>", 7},
        {"", 0, 0, 31, "式", "{ }", 1},
        {"", 0, 0, 32, "式の値", "!{ }", 2},
        {"", 0, 0, 33, "多項式", "?{ }", 2},
        {"", 0, 0, 34, "式と値", "!!{ }", 3},
        {"pq", 1, 0, 41, "ベクトル", "pv{ }q", 3},
        {"", 0, 0, 42, "シンボルフォント", "<symbol> </symbol>", 8},
        {"", 0, 0, 43, "分数", "<frac> / </frac>", 16},
        {"", 0, 0, 99, "初期化", " <normal>", 9},
        // A selection: the caret after the close tag.
        {"x", 0, 1, 21, "太字", "<B>x</B>", 8},
        {"1", 0, 1, 43, "分数", "<frac>1/ </frac>", 16},
        {"1/2", 0, 3, 43, "分数", "<frac>1/2</frac>", 16},
        {"ab", 0, 2, 99, "初期化", "ab<normal>", 10},
        {"a=b", 2, 1, 32, "式の値", "a=!{b}", 6},
    };
    for (const auto& c : cases) {
        // ApplyMarkup works on plain values, with no widget involved, so these cases need no
        // window.
        const TMarkupResult r = ApplyMarkup(QString::fromUtf8(c.text), c.start, c.length, c.tag,
                                            QString::fromUtf8(c.caption));
        EXPECT_EQ(r.Text, QString::fromUtf8(c.result)) << c.caption;
        EXPECT_EQ(r.Caret, c.caret) << c.caption << " " << c.result;
    }
}

// The menu in the program's windows: the graph window owns it, the keypad's edit carries it.
class MarkupMenu : public DataPanelFixture {
protected:
    // The keypad is made after the data panel fixture, and StartingUp is cleared. Y slot 2 holds
    // x^2+1 and point 1 lies at (1, 2), so the insert menus have one function and one point to
    // offer.
    void SetUp() override {
        DataPanelFixture::SetUp();
        keypad = std::make_unique<TCalcForm>();
        StartingUp = false;
        menu = graph->Menus().MarkupMenu;
        YfxFunctions[2].equation = Compiled(QStringLiteral("x^2+1"), -1);
        TPointFunction& p = PntFunctions[1];
        p.kind = pkPoint;
        p.px = Compiled(QStringLiteral("1"), 1);
        p.Py = Compiled(QStringLiteral("2"), 1);
        SyncPointFunctionText(p, true);
    }
    void TearDown() override {
        // The keypad is destroyed before the fixture's own teardown.
        keypad.reset();
        DataPanelFixture::TearDown();
    }

    // Looks first among all child actions, including those of submenus the menu owns, then among
    // the actions added straight to the menu. Returns the first exact caption match, or nullptr.
    static QAction* Item(QMenu* m, const QString& caption) {
        for (QAction* a : m->findChildren<QAction*>())
            if (a->text() == caption) return a;
        for (QAction* a : m->actions())
            if (a->text() == caption) return a;
        return nullptr;
    }

    // Every message box shown during these tests is answered with mrOk.
    ScriptedMessages messages{mrOk};
    std::unique_ptr<TCalcForm> keypad;
    TMarkupMenu* menu = nullptr;
};

TEST_F(MarkupMenu, OffersByTargetAndShowsOnlyUsedSlots) {
    QComboBox combo;
    combo.setEditable(true);
    const struct {
        QWidget* control;
        int target;
        bool markup, ncalc;
    } cases[] = {{keypad->Editcalc, KeypadEditTarget, false, false},
                 {&combo, PointComboTarget, true, true}};
    for (const auto& c : cases) {
        menu->pmMemoPopup(c.control, c.target);
        for (QMenu* m : {menu->Color1, menu->Size1, menu->Style1, menu->Equation1})
            EXPECT_EQ(m->menuAction()->isVisible(), c.markup) << c.target;
        EXPECT_EQ(menu->N6->isVisible(), c.markup);
        EXPECT_EQ(menu->NCalc->isEnabled(), c.ncalc);
        EXPECT_TRUE(menu->Insert1->menuAction()->isVisible());
    }
    // Only slots in use are listed: Y slot 2 among the functions, and among the points P and the
    // origin.
    for (int n = 1; n <= MaxYfx; ++n) EXPECT_EQ(menu->yfxMenu[n]->isVisible(), n == 2) << n;
    // P, and the origin, which every document holds.
    for (int n = 1; n <= MaxPoints; ++n)
        EXPECT_EQ(menu->PntMenu[n]->isVisible(), n == 1 || n == OriginPoint) << n;
    EXPECT_TRUE(menu->function1->menuAction()->isEnabled());
    EXPECT_TRUE(menu->curve1->menuAction()->isEnabled());
    EXPECT_FALSE(menu->relation1->menuAction()->isEnabled());
    EXPECT_FALSE(menu->User1->menuAction()->isEnabled());

    // A combo box without an edit offers its text to copy and nothing else.
    QComboBox fixed;
    // A combo without an edit can only be copied from. The markup and insert calls that follow
    // must leave its text as it was.
    fixed.addItem(QStringLiteral("label"));
    menu->pmMemoPopup(&fixed, SegmentComboTarget);
    EXPECT_TRUE(menu->Copy1->isVisible() && menu->Copy1->isEnabled());
    for (QAction* a : {menu->Undo1, menu->Cut1, menu->Paste1, menu->NCalc, menu->N6,
                       menu->Insert1->menuAction(), menu->Style1->menuAction()})
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
    menu->Copy1->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("label"));
    menu->Blue1Click(21, QStringLiteral("太字"));
    menu->InsertIntoMemoTarget(QStringLiteral("P "), QStringLiteral("(1,2)"));
    EXPECT_EQ(fixed.currentText(), QStringLiteral("label"));
}

TEST_F(MarkupMenu, InsertsFormulasBareIntoTheKeypadAndBracedElsewhere) {
    QPlainTextEdit note;
    menu->pmMemoPopup(&note, NoteEditTarget);
    menu->PntMenu[1]->trigger();
    // On a note page a point is inserted in braces, as "{P " followed by its description.
    EXPECT_EQ(note.toPlainText(), QStringLiteral("{P ") + PntDescription(PntFunctions[1]) + u'}');

    TPointFunction& p = PntFunctions[1];
    // Turning the point into a horizontal line at y = 3 changes its description to "P: y =3".
    p.kind = pkHorizontalLines;
    p.Py = Compiled(QStringLiteral("3"), 1);
    p.Pr = Compiled(QStringLiteral("0"), 1);
    note.clear();
    menu->pmMemoPopup(&note, NoteEditTarget);
    menu->PntMenu[1]->trigger();
    EXPECT_EQ(note.toPlainText(), QStringLiteral("{P: y =3}"));

    keypad->Editcalc->clear();
    menu->pmMemoPopup(keypad->Editcalc, KeypadEditTarget);
    menu->yfxMenu[2]->trigger();
    // In the keypad the formula is inserted bare, without braces or a letter.
    EXPECT_EQ(keypad->Editcalc->text(), QStringLiteral("x^2+1"));

    // The target went away while the menu stood open: nothing is written anywhere.
    auto* gone = new QLineEdit;
    menu->pmMemoPopup(gone, PointComboTarget);
    // The control is deleted while the menu still targets it. The item and the markup click that
    // follow must write nowhere, and Target() then reports nullptr.
    delete gone;
    menu->yfxMenu[2]->trigger();
    menu->Blue1Click(21, QStringLiteral("太字"));
    EXPECT_EQ(menu->Target(), nullptr);
}

TEST_F(MarkupMenu, RightClickOnTheKeypadEditOpensItAndBoldWrapsTheSelection) {
    keypad->show();
    keypad->Editcalc->setText(QStringLiteral("x"));
    keypad->Editcalc->selectAll();
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(3, 3));
    // A context-menu event on the keypad edit opens the menu with that edit as its target.
    QApplication::sendEvent(keypad->Editcalc, &e);
    EXPECT_TRUE(menu->pmMemo->isVisible());
    EXPECT_EQ(menu->Target(), keypad->Editcalc);
    menu->pmMemo->hide();

    // From the keypad the markup items are hidden; the same item on a note page wraps.
    QPlainTextEdit note;
    note.setPlainText(QStringLiteral("x"));
    note.selectAll();
    menu->pmMemoPopup(&note, NoteEditTarget);
    // The same bold item the keypad hides wraps the selected "x" in <B> tags on a note page.
    Item(menu->Style1, QStringLiteral("太字"))->trigger();
    EXPECT_EQ(note.toPlainText(), QStringLiteral("<B>x</B>"));

    // The note window's sticker page carries it as target 2.
    auto* notes = new TdocForm;
    QContextMenuEvent onPage(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(3, 3));
    // On the sticker page, the event goes to Memo1's viewport, yet the target is Memo1 itself.
    QApplication::sendEvent(notes->Memo1->viewport(), &onPage);
    EXPECT_TRUE(menu->pmMemo->isVisible());
    EXPECT_EQ(menu->Tag, NoteEditTarget);
    EXPECT_EQ(menu->Target(), notes->Memo1);
    menu->pmMemo->hide();
    delete notes;

    // Shift+click opens it as well.
    QTest::mouseClick(keypad->Editcalc, Qt::LeftButton, Qt::ShiftModifier, QPoint(3, 3));
    EXPECT_TRUE(menu->pmMemo->isVisible());
    menu->pmMemo->hide();
    keypad->hide();
}

TEST_F(MarkupMenu, TheConnectedFigureDialogsCaptionComboTakesTheMenu) {
    auto* dialog = new TSegProperty;
    QLineEdit* edit = dialog->edit1->lineEdit();
    ASSERT_NE(edit, nullptr);
    dialog->show();
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(3, 3));
    // The event goes to the combo's line edit, but the target is the combo edit1 itself.
    QApplication::sendEvent(edit, &e);
    EXPECT_TRUE(menu->pmMemo->isVisible());
    EXPECT_EQ(menu->Tag, SegmentComboTarget);
    EXPECT_EQ(menu->Target(), dialog->edit1);
    menu->pmMemo->hide();
    menu->PntMenu[1]->trigger();
    // The point is inserted braced, as on a note page.
    EXPECT_EQ(edit->text(), QStringLiteral("{P ") + PntDescription(PntFunctions[1]) + u'}');
    delete dialog;
}

TEST_F(MarkupMenu, ThePointDialogsCaptionComboTakesTheMenu) {
    auto* dialog = new TPntProperty;
    QLineEdit* edit = dialog->Edit1->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("a"));
    edit->selectAll();
    dialog->show();
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(3, 3));
    QApplication::sendEvent(edit, &e);
    EXPECT_TRUE(menu->pmMemo->isVisible());
    EXPECT_EQ(menu->Tag, PointComboTarget);
    EXPECT_TRUE(menu->Style1->menuAction()->isVisible());
    menu->pmMemo->hide();
    // The 式 item wraps the selected "a" in braces.
    Item(menu->Equation1, QStringLiteral("式"))->trigger();
    EXPECT_EQ(edit->text(), QStringLiteral("{a}"));
    edit->clear();
    menu->pmMemoPopup(dialog->Edit1, PointComboTarget);
    menu->yfxMenu[2]->trigger();
    // A function inserted into the point combo gets braces, with the row letter from the data
    // panel's Y list in front of the formula.
    EXPECT_EQ(edit->text(), QStringLiteral("{") + ObjectRows->YfxList[2].Letter->text() +
                                QStringLiteral("x^2+1}"));
    delete dialog;
}

TEST_F(MarkupMenu, EditItemsActOnALineEditAndOnAComboEdit) {
    QLineEdit line;
    QComboBox combo;
    combo.setEditable(true);
    // Runs the same checks on a plain line edit and on an editable combo's edit. For the combo,
    // the menu targets the combo, not its edit.
    for (QLineEdit* e : {&line, combo.lineEdit()}) {
        QWidget* control = e == &line ? static_cast<QWidget*>(&line) : &combo;
        e->setText(QStringLiteral("abc"));
        // The insert gives "abcd" and leaves an undo step, which is why Undo1 is enabled below.
        e->insert(QStringLiteral("d"));
        // Selects "ab"; the cut then leaves "cd".
        e->setSelection(0, 2);
        menu->pmMemoPopup(control, PointComboTarget);
        EXPECT_TRUE(menu->Undo1->isEnabled());
        EXPECT_TRUE(menu->Copy1->isEnabled());
        menu->Copy1->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ab"));
        menu->Cut1->trigger();
        EXPECT_EQ(e->text(), QStringLiteral("cd"));
        // With the caret at the end of "cd", the paste gives "cdab", and undo takes back the paste
        // alone.
        e->setCursorPosition(2);
        menu->pmMemoPopup(control, PointComboTarget);
        EXPECT_TRUE(menu->Paste1->isEnabled());
        menu->Paste1->trigger();
        EXPECT_EQ(e->text(), QStringLiteral("cdab"));
        menu->Undo1->trigger();
        EXPECT_EQ(e->text(), QStringLiteral("cd"));
    }
}

} // namespace
