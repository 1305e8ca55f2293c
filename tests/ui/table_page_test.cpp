// The note window's table page: entries evaluated once on commit, in either decimal syntax; the
// in-place editor driven by keys; header presses; apply and close; scripts showing the cells
// they write; and a picture of the page.
#include "core/data_table.h"
#include "core/document_tables.h"
#include "core/macro_store.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "core/undo_stores.h"
#include "dialogs/dialog_globals.h"
#include "document/document_history.h"
#include "document/document_redraw.h"
#include "engine/eval_stop.h"
#include "engine/compile_entry.h"
#include "links/project_hooks.h"
#include "links/row_editors.h"
#include "notes/doc_form.h"
#include "notes/table_grid.h"
#include "platform/input_state.h"
#include "script/macro_compile.h"
#include "script/macro_interpreter.h"
#include "script/table_cells.h"
#include "script/table_model.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/tap_during_evaluation.h"
#include "tests/ui/table_page_fixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The decimal and list separators of a locale, with its token tables.
void UseSeparators(QChar Decimal, QChar List) {
    DecimalSep = Decimal;
    ListSep = List;
    InitTokenTables();
    QLocale::setDefault(Decimal == u',' ? QLocale(QLocale::German, QLocale::Germany)
                                        : QLocale(QLocale::English, QLocale::UnitedStates));
}

void PutCell(int Row, int Col, Extended V) {
    SetCell(Row, Col, RealValue(V), QString());
}

class TableCells : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        ResizeDataTable();
        PutCell(5, 1, 2);
        PutCell(5, 2, 3.5L);
        PutCell(1, 4, 7);
        PutCell(2, 1, 10);
        SetCell(3, 1, EmptyValue(1), QStringLiteral("3 m"));
        grid.Load();
    }
    void TearDown() override {
        UseSeparators(u'.', u',');
        QLocale::setDefault(QLocale::c());
    }

    TTableModel grid;
};

TEST_F(TableCells, EntriesAreNumbersTextsOrExpressionsInEitherLocale) {
    for (const QChar decimal : {QChar(u'.'), QChar(u',')}) {
        UseSeparators(decimal, decimal == u',' ? u';' : u',');
        SCOPED_TRACE(QString(decimal).toStdString());
        const QString pair = QStringLiteral("(1") + ListSep + QStringLiteral("2)");
        const struct {
            QString entry;
            int col, row;
            TEntryResult result;
            QString s, s2;
        } cases[] = {
            {"=2*3", 1, 1, TEntryResult::Value, " 6", ""},
            {"2*3", 1, 1, TEntryResult::Value, " 6", ""},
            {"1.50", 1, 1, TEntryResult::Value, " 1.50", ""},
            {" -4 ", 1, 1, TEntryResult::Value, " -4", ""},
            {"x+y", 6, 5, TEntryResult::Value, " 5.5", ""},
            {"w", 4, 9, TEntryResult::Value, " 7", ""},
            {"j*l", 3, 7, TEntryResult::Value, " 21", ""},
            {"Cells(2,1)*2", 6, 6, TEntryResult::Value, " 20", ""},
            {"\"abc", 1, 1, TEntryResult::Text, "\"abc", ""},
            {"//n", 1, 1, TEntryResult::Text, "//n", ""},
            {"1+", 1, 1, TEntryResult::Failed, "", ""},
            {"x", 6, 3, TEntryResult::Failed, "", ""}, // "3 m" is no number for x
            {pair, 2, 2, TEntryResult::Value, " 1", " 2"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.entry.toStdString());
            QString entry = c.entry;
            if (decimal == u',') entry.replace(QStringLiteral("Cells(2,1)"), QStringLiteral("Cells(2;1)"));
            TCellEntry e;
            EXPECT_EQ(EvaluateCellText(grid, entry, c.col, c.row, e), c.result);
            EXPECT_EQ(e.S, c.s);
            EXPECT_EQ(e.S2, c.s2);
        }
        for (const char* text : {"3 m", "1,5", "", "1.5.1", "inf"}) {
            grid.SetText(1, 8, QString::fromLatin1(text));
            EXPECT_FALSE(CellNumberValue(grid, 1, 8).effective) << text;
        }
        grid.SetText(1, 8, QStringLiteral(" 1.50"));
        EXPECT_EQ(CellNumberValue(grid, 1, 8).value, 1.5L);
        EXPECT_FALSE(CellNumberValue(grid, -1, 8).effective);
    }
}

TEST_F(TableCells, TableFunctionsSeeTheGridAndTheTableIsPutBack) {
    grid.SetText(1, 2, QStringLiteral(" 40"));
    TCellEntry e;
    ASSERT_EQ(EvaluateCellText(grid, QStringLiteral("SumC(1)"), 3, 3, e), TEntryResult::Value);
    EXPECT_EQ(e.S, " 42"); // 40 from the grid and 2; "3 m" is no number
    EXPECT_EQ(GTable[2][1].value, 10); // the document's table as it was
    EXPECT_EQ(GTable[0][3].value, 3);  // row 0 keeps the column numbers
    // Also when the evaluation leaves by an exception.
    try {
        const TGridInTable swap(grid, true);
        EXPECT_EQ(GTable[2][1].value, 40);
        throw std::runtime_error("broken");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(GTable[2][1].value, 10);
}

TEST_F(TablePage, TypedEntriesCommitWithEnterAndFailingOnesStayInEditing) {
    SetCell(2, 1, RealValue(4), QString());
    NoteGridCol = 1;
    NoteGridRow = 1;
    TdocForm& w = Open();
    EXPECT_EQ(Cell(1, 2), " 4");

    Type("=2*3");
    ASSERT_NE(grid->Editor(), nullptr);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(Cell(1, 1), " 6");
    EXPECT_EQ(grid->Row(), 2);

    // The editor starts from the text without its blank; a failing entry keeps it open.
    Key(Qt::Key_F2);
    ASSERT_NE(grid->Editor(), nullptr);
    EXPECT_EQ(grid->Editor()->text(), "4");
    grid->Editor()->setText("1+");
    Key(Qt::Key_Down);
    ASSERT_NE(grid->Editor(), nullptr);
    EXPECT_EQ(grid->Editor()->text(), "1+");
    EXPECT_EQ(grid->Row(), 2);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Row(), 2);
    // Esc brings back the text the cell had when its editing began.
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(Cell(1, 2), " 4");
    EXPECT_NE(docForm, nullptr);

    // A pair fills two cells; in the last column only one.
    grid->SetCurrent(ColumnNo - 1, 3);
    Type("(1,2)");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Cell(ColumnNo - 1, 3), " 1");
    EXPECT_EQ(Cell(ColumnNo, 3), " 2");
    grid->SetCurrent(ColumnNo, 4);
    Type("(5,6)");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(ColumnNo, 4), " 5");
    EXPECT_EQ(grid->Row(), 5);

    // Texts are kept as typed; moving over a stored text does not evaluate it.
    grid->SetCurrent(2, 1);
    Type("\"label");
    Key(Qt::Key_Down);
    EXPECT_EQ(Cell(2, 1), "\"label");
    grid->Model().SetText(3, 1, "3 m");
    grid->SetCurrent(3, 1);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(Cell(3, 1), "3 m");
    EXPECT_TRUE(w.tableChanged);
}

TEST_F(TablePage, AClickElsewhereCommitsAndAFailingEntryStaysInEditing) {
    TdocForm& w = Open();
    const auto click = [this](int Col, int Row) {
        const QRect r = grid->visualRect(grid->Model().index(Row - 1, Col - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    };
    grid->SetCurrent(1, 1);
    Type("2+2");
    const std::size_t snapshots = w.Bcell.Count();
    click(2, 3);
    EXPECT_EQ(Cell(1, 1), " 4");
    EXPECT_EQ(w.Bcell.Count(), snapshots + 1);
    EXPECT_EQ(grid->Editor(), nullptr);

    Type("1+");
    click(1, 1);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    ASSERT_NE(grid->Editor(), nullptr);
    EXPECT_EQ(grid->Editor()->text(), "1+");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Cell(2, 3), "");
}

// Esc takes back only the edit under way: an entry committed by a key is no longer one when the
// cell is clicked again, or double-clicked, which opens the editor on it.
TEST_F(TablePage, EscAfterACommittedEntryKeepsIt) {
    SetCell(1, 1, RealValue(4), QString());
    NoteGridCol = 1;
    NoteGridRow = 1;
    Open();
    const auto click = [this](int Col, int Row, bool Double) {
        const QRect r = grid->visualRect(grid->Model().index(Row - 1, Col - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        if (!Double) return;
        // The second press of a double click comes as the double click.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, r.center());
    };
    const struct {
        Qt::Key commit;
        QString entry;
        bool doubleClick;
    } commits[] = {{Qt::Key_Return, "5", false}, {Qt::Key_Down, "6", false},
                   {Qt::Key_Tab, "7", false},    {Qt::Key_Return, "8", true},
                   {Qt::Key_Tab, "9", true}};
    for (const auto& [commit, entry, doubleClick] : commits) {
        SCOPED_TRACE(entry.toStdString());
        grid->SetCurrent(1, 1);
        Type(entry);
        Key(commit);
        ASSERT_EQ(Cell(1, 1), " " + entry);
        click(1, 1, doubleClick);
        EXPECT_EQ(grid->Editor() != nullptr, doubleClick);
        Key(Qt::Key_Escape);
        EXPECT_EQ(Cell(1, 1), " " + entry);
        EXPECT_EQ(grid->Editor(), nullptr);
        // A new edit of the cell is still taken back to the committed entry.
        Type("1");
        Key(Qt::Key_Escape);
        EXPECT_EQ(Cell(1, 1), " " + entry);
    }
}

TEST_F(TablePage, HeaderPressesSelectAndDeleteEmptiesTheSelection) {
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) SetCell(r, c, RealValue(r * 10 + c), QString());
    Open();
    QHeaderView* columns = grid->horizontalHeader();
    QHeaderView* rows = grid->verticalHeader();
    QTest::mouseClick(columns->viewport(), Qt::LeftButton, {},
                      QPoint(columns->sectionViewportPosition(2) + columns->sectionSize(2) / 2, 5));
    EXPECT_EQ(Selected(), (std::array<int, 4>{3, 1, 3, RowNo}));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      QPoint(5, rows->sectionViewportPosition(1) + rows->sectionSize(1) / 2));
    EXPECT_EQ(Selected(), (std::array<int, 4>{1, 2, ColumnNo, 2}));
    auto* corner = grid->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(corner, nullptr);
    QTest::mouseClick(corner, Qt::LeftButton);
    EXPECT_EQ(Selected(), (std::array<int, 4>{1, 1, ColumnNo, RowNo}));

    grid->Select(TGridRect{2, 2, 3, 3});
    Key(Qt::Key_Delete);
    EXPECT_EQ(Cell(2, 2), "");
    EXPECT_EQ(Cell(3, 3), "");
    EXPECT_EQ(Cell(1, 2), " 21");
    EXPECT_EQ(Cell(2, 1), " 12");
    grid->SetCurrent(1, 1);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::array<int, 4>{1, 1, ColumnNo, RowNo}));
}

TEST_F(TablePage, ApplyStoresTheGridAndRedrawsOnlyAfterAChange) {
    TdocForm& w = Open();
    w.BtnAplClick(); // the opening marks the table changed
    EXPECT_EQ(redraws, 1);
    w.BtnAplClick();
    EXPECT_EQ(redraws, 1);

    grid->SetCurrent(2, 3);
    Type("7/2");
    Key(Qt::Key_Return);
    grid->Model().SetText(1, 1, "3 m");
    w.BtnAplClick();
    EXPECT_EQ(redraws, 2);
    EXPECT_TRUE(GTable[3][2].effective);
    EXPECT_EQ(GTable[3][2].value, 3.5L);
    EXPECT_EQ(GTable[3][2].str, "3.5");
    EXPECT_FALSE(GTable[1][1].effective);
    EXPECT_EQ(GTable[1][1].str, "3 m");
    EXPECT_EQ(GTable[0][2].value, 2);

    // A typed entry not yet committed is evaluated by the apply.
    grid->SetCurrent(4, 4);
    Type("1+1");
    w.BtnAplClick();
    EXPECT_EQ(GTable[4][4].value, 2);
    EXPECT_EQ(redraws, 3);
    // Also in the table's last column and its last row.
    const struct {
        int col, row;
    } edges[] = {{ColumnNo, 3}, {2, RowNo}, {ColumnNo, RowNo}};
    for (const auto& [col, row] : edges) {
        SCOPED_TRACE(testing::Message() << "column " << col << ", row " << row);
        grid->SetCurrent(col, row);
        Type("=2*3");
        w.BtnAplClick();
        EXPECT_TRUE(GTable[row][col].effective);
        EXPECT_EQ(GTable[row][col].value, 6);
    }
}

// A tap of Esc or F1 while 適用 or O K computes the formula typed into a cell stops it: the
// document keeps the cell's number and the other pages' edits, nothing is marked changed and no
// undo step taken; the window stays open with the typed formula in the open editor, still an
// edit, until the grid's own Esc takes it back. Without a key the formula's value is stored.
TEST_F(TablePage, ATapStopsTheApplyOfATypedFormulaAndLeavesTheCell) {
    SetCell(1, 1, RealValue(5), QString());
    ClearUndo();
    const QStringList memo = MemoLines;
    TdocForm& w = Open();
    const QPointer<TdocForm> window = &w;
    w.Memo1->setPlainText("a sticker typed");
    const QString sum = QStringLiteral("=Sum(k,1,5000,k)");
    const struct {
        QPushButton* button;
        Qt::Key key;
    } cases[] = {{w.btnApl, Qt::Key_Escape},
                 {w.btnApl, Qt::Key_F1},
                 {w.BtnOK, Qt::Key_Escape},
                 {w.BtnOK, Qt::Key_F1}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.button->text() + (c.key == Qt::Key_Escape ? " Esc" : " F1")).toStdString());
        ProjectModified = false;
        grid->SetCurrent(1, 1);
        Type(sum);
        EXPECT_TRUE(TapDuringEvaluation(grid->Editor(), c.key, 10, [&c] {
            QTest::mouseClick(c.button, Qt::LeftButton);
        }));
        EXPECT_TRUE(GTable[1][1].effective);
        EXPECT_EQ(GTable[1][1].value, 5);
        EXPECT_EQ(GTable[1][1].str, "5");
        EXPECT_EQ(MemoLines, memo);
        EXPECT_FALSE(ProjectModified);
        EXPECT_EQ(BackUpData.lastpt, 0);
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(w.isVisible());
        ASSERT_NE(grid->Editor(), nullptr);
        EXPECT_EQ(grid->Editor()->text(), sum);
        EXPECT_EQ(Cell(1, 1), sum);
        Key(Qt::Key_Escape);
        EXPECT_EQ(grid->Editor(), nullptr);
        EXPECT_EQ(Cell(1, 1), " 5");
    }
    grid->SetCurrent(1, 1);
    Type(sum);
    QTest::mouseClick(w.btnApl, Qt::LeftButton);
    EXPECT_EQ(GTable[1][1].value, 12502500);
    grid->SetCurrent(1, 2);
    Type("=Sum(k,1,100,k)");
    QTest::mouseClick(w.BtnOK, Qt::LeftButton);
    EXPECT_EQ(GTable[2][1].value, 5050);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    ForgetEvalStops();
}

// A tap of Esc or F1 while a formula entered with Enter computes stops it: the cell stays in
// editing with the typed formula, where it was, and the table keeps its number; the key that
// stopped it takes nothing back, a later Esc does. Enter without a key computes the formula.
TEST_F(TablePage, ATapStopsAnEnteredFormulaWhichStaysTyped) {
    SetCell(1, 1, RealValue(5), QString());
    TdocForm& w = Open();
    const QString sum = QStringLiteral("=Sum(k,1,5000,k)");
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_F1}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Esc" : "F1");
        grid->SetCurrent(1, 1);
        Type(sum);
        EXPECT_TRUE(TapDuringEvaluation(grid->Editor(), key, 10, [this] { Key(Qt::Key_Return); }));
        ASSERT_NE(grid->Editor(), nullptr);
        EXPECT_EQ(grid->Editor()->text(), sum);
        EXPECT_EQ(grid->Row(), 1);
        EXPECT_TRUE(w.HoldsEdits());
        EXPECT_EQ(GTable[1][1].value, 5);
        Key(Qt::Key_Escape);
        EXPECT_EQ(grid->Editor(), nullptr);
        EXPECT_EQ(Cell(1, 1), " 5");
    }
    grid->SetCurrent(1, 1);
    Type(sum);
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(1, 1), " 12502500");
    EXPECT_EQ(grid->Row(), 2);
    ForgetEvalStops();
}

// A cell typed and applied with 適用 is its own undo step: the undo of the edit before it keeps
// the cell, and after both undone a redo brings each back.
TEST_F(TablePage, AnAppliedCellIsItsOwnUndoStep) {
    SetCell(2, 2, RealValue(95), QString());
    ClearUndo();
    PushUndo(); // an edit before the note window's
    SimpleMemoLines = QStringList{"earlier"};
    TdocForm& w = Open();
    const QRect cell = grid->visualRect(grid->Model().index(1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    Type("97");
    Key(Qt::Key_Tab);
    QTest::mouseClick(w.btnApl, Qt::LeftButton);
    EXPECT_EQ(GTable[2][2].value, 97);
    const int snapshots = BackUpData.lastpt;
    QTest::mouseClick(w.btnApl, Qt::LeftButton); // nothing changes: no step
    EXPECT_EQ(BackUpData.lastpt, snapshots);
    QTest::mouseClick(w.btncancel, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Undo();
    EXPECT_EQ(GTable[2][2].value, 95);
    EXPECT_EQ(SimpleMemoLines, QStringList{"earlier"});
    Undo();
    EXPECT_TRUE(SimpleMemoLines.isEmpty());
    Redo();
    Redo();
    EXPECT_EQ(GTable[2][2].value, 97);
    EXPECT_EQ(SimpleMemoLines, QStringList{"earlier"});
}

// A cell applied with 適用 and undone with the note window open: the grid shows the undone cell,
// the redo brings it back, and 適用 or O K then keep the document as it is. Cells typed and not
// applied stay through an undo, asked about.
TEST_F(TablePage, AnUndoneCellLeavesTheOpenGrid) {
    SetCell(2, 2, RealValue(95), QString());
    ClearUndo();
    TdocForm& w = Open();
    const auto typeInto = [this](int Col, int Row, const QString& Text) {
        const QRect cell = grid->visualRect(grid->Model().index(Row - 1, Col - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        Type(Text);
        Key(Qt::Key_Tab);
    };
    typeInto(2, 2, "97");
    QTest::mouseClick(w.btnApl, Qt::LeftButton);
    ASSERT_EQ(GTable[2][2].value, 97);

    Undo();
    EXPECT_EQ(GTable[2][2].value, 95);
    EXPECT_EQ(Cell(2, 2), " 95");
    EXPECT_FALSE(w.HoldsEdits());
    Redo();
    EXPECT_EQ(Cell(2, 2), " 97");
    Undo();
    QTest::mouseClick(w.btnApl, Qt::LeftButton);
    EXPECT_EQ(GTable[2][2].value, 95);

    typeInto(3, 4, "5");
    Redo();
    EXPECT_EQ(Cell(3, 4), " 5");
    EXPECT_TRUE(w.HoldsEdits());
    QTest::mouseClick(w.BtnOK, Qt::LeftButton);
    EXPECT_EQ(GTable[4][3].value, 5);
    EXPECT_EQ(GTable[2][2].value, 95);
}

TEST_F(TablePage, CloseKeepsWidthsAndCellAndForgetsTheCellVariables) {
    ColumnWidth[2] = 90;
    NoteGridCol = 3;
    NoteGridRow = 7;
    TdocForm& w = Open();
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 7);
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), Scaled(90));
    grid->horizontalHeader()->resizeSection(0, Scaled(40));
    grid->SetCurrent(5, 9);
    Type("j");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(5, 9), " 5");
    EXPECT_TRUE(CellColValue.effective);
    w.close();
    EXPECT_EQ(ColumnWidth[1], 40);
    EXPECT_EQ(ColumnWidth[2], 90);
    EXPECT_EQ(NoteGridCol, 5);
    EXPECT_EQ(NoteGridRow, 10);
    EXPECT_FALSE(CellColValue.effective);
    EXPECT_FALSE(CellRowValue.effective);
}

TEST_F(TablePage, PresentationModeDoublesTheGridAndStacksTheButtons) {
    PresentationMode = true;
    ColumnWidth[3] = 70;
    TdocForm& w = Open();
    EXPECT_EQ(w.panelTabletop->height(), 2 * Scaled(60) - 4);
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(0), 2 * Scaled(60));
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(2), Scaled(140));
    EXPECT_EQ(w.sbCalc->y(), w.sbGraph->y() + w.sbGraph->height() + 4);
    EXPECT_EQ(w.sbCalc->x(), w.sbGraph->x());
    EXPECT_EQ(w.Panel4->width(), 2 * w.sbCalc->width() + 8);
    w.close();
    PresentationMode = false;
    EXPECT_EQ(ColumnWidth[3], 70);
    EXPECT_EQ(ColumnWidth[1], 60);
}

TEST_F(TablePage, ScriptCellsShowInTheOpenGridAndNeverOutsideIt) {
    Open();
    ASSERT_TRUE(CompileMacroText({"#// t", "#Cells(3,2) := (1,2)", "#Cells(201,1) := 5",
                                  "#Cells(4,10) := (8,9)", "#Cells(5,1) := 2*3"})) << messages.shown.join(u'|').toStdString();
    RunMacroSub(0);
    EXPECT_EQ(Cell(2, 3), " 1");
    EXPECT_EQ(Cell(3, 3), " 2");
    EXPECT_EQ(Cell(ColumnNo, 4), " 8");
    EXPECT_EQ(Cell(1, 5), " 6");
    EXPECT_EQ(GTable.size(), static_cast<std::size_t>(RowNo) + 1);
    for (const auto& row : GTable) EXPECT_EQ(row.size(), static_cast<std::size_t>(ColumnNo) + 1);
    EXPECT_TRUE(messages.shown.isEmpty());
    MacroCommands.Init();
}

TEST_F(TablePage, PageLooksRight) {
    for (int r = 1; r <= 6; ++r) {
        SetCell(r, 1, RealValue(r), QString());
        SetCell(r, 2, RealValue(r * r * 0.5L), QString());
    }
    SetCell(1, 3, EmptyValue(1), QStringLiteral("\"speed"));
    SetCell(2, 3, EmptyValue(1), QStringLiteral("3 m"));
    TableFunction.TextType = QStringLiteral("x^2/2");
    ASSERT_TRUE(CompileFormulaText(TableFunction, -3));
    TdocForm& w = Open();
    w.resize(520, 360);
    grid->Select(TGridRect{1, 2, 2, 4});
    const QDir dir(QCoreApplication::applicationDirPath());
    EXPECT_TRUE(w.grab().save(dir.filePath(QStringLiteral("note_window_table.png"))));
}

} // namespace
