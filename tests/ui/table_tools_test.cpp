// The table page's tools: clipboard, undo snapshots, row and column moves, the table formula
// and the scatter-plot wizard, offscreen with a modal runner standing in for the user.
#include "core/data_table.h"
#include "core/document_tables.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "core/ui_scale.h"
#include "dialogs/calc_form.h"
#include "dialogs/dialog_base.h"
#include "engine/compile_entry.h"
#include "engine/eval_stop.h"
#include "engine/token_table.h"
#include "notes/gwizard.h"
#include "notes/table_clipboard.h"
#include "tests/support/fake_clock.h"
#include "tests/support/tap_during_evaluation.h"
#include "tests/support/notice_log.h"
#include "tests/support/scripted_messages.h"
#include "tests/ui/table_page_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class TableTools : public TablePage {
protected:
    void TearDown() override {
        SetModalRunner({});
        DecimalSep = u'.';
        ListSep = u',';
        InitTokenTables();
        TablePage::TearDown();
    }
    static QString Clip() { return QGuiApplication::clipboard()->text(); }
    static void SetClip(const QString& S) { QGuiApplication::clipboard()->setText(S); }
    void Fill(const std::vector<std::vector<QString>>& Rows, int Top = 1) {
        for (std::size_t r = 0; r < Rows.size(); ++r)
            for (std::size_t c = 0; c < Rows[r].size(); ++c)
                grid->Model().SetText(static_cast<int>(c) + 1, Top + static_cast<int>(r), Rows[r][c]);
    }
    static void UseFormula(const char* Text) {
        TableFunction.TextType = QString::fromLatin1(Text);
        ASSERT_TRUE(CompileFormulaText(TableFunction, -3));
    }
};

TEST_F(TableTools, ClipboardCopiesCutsAndPastesWithinTheGrid) {
    TdocForm& w = Open();
    Fill({{"a", " 1", "c"}, {"d", "e", "f"}});
    grid->Select(TGridRect{1, 1, 3, 2});
    w.tableChanged = false;
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clip(), "a\t1\tc\r\nd\te\tf\r\n");
    EXPECT_FALSE(w.tableChanged);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Cell(1, 1), "");
    EXPECT_EQ(Cell(3, 2), "");
    EXPECT_TRUE(w.tableChanged);

    // At the last row only the first line has a row to go to.
    SetClip("7\t8\r\n9\t10\r\n");
    grid->SetCurrent(1, RowNo);
    w.PasteCells();
    EXPECT_EQ(Cell(1, RowNo), " 7");
    EXPECT_EQ(Cell(2, RowNo), " 8");
    EXPECT_EQ(Cell(1, RowNo - 1), "");

    const struct {
        QString clip;
        int col;
        std::vector<QString> cells;
    } cases[] = {
        {"=1+1\tx", 2, {" 2", ""}},           // x of row 10 is empty: the entry fails
        {"\"" + QString(1199, u'a'), 1, {"\"" + QString(998, u'a')}},
        {"1\t2\t3\t4", ColumnNo - 1, {" 1", " 2"}}, // stops at the last column
        {"1+\t\"t\t//c", 1, {"", "\"t", "//c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip.left(20).toStdString());
        SetClip(c.clip);
        grid->SetCurrent(c.col, 10);
        w.tableChanged = false;
        Key(Qt::Key_V, Qt::ControlModifier);
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_EQ(Cell(c.col + static_cast<int>(i), 10), c.cells[i]);
        EXPECT_TRUE(w.tableChanged);
    }
    QString line = QStringLiteral("a\t\tb");
    EXPECT_EQ(TakeTabField(line), "a");
    EXPECT_EQ(TakeTabField(line), "");
    EXPECT_EQ(TakeTabField(line), "b");
    EXPECT_TRUE(line.isEmpty());
    w.pmtablePopup();
    EXPECT_TRUE(w.paste3->isEnabled());
    QGuiApplication::clipboard()->clear();
    w.pmtablePopup();
    EXPECT_FALSE(w.paste3->isEnabled());
}

TEST_F(TableTools, UndoGoesBackOneSnapshotAndKeepsAHundred) {
    SetCell(1, 1, EmptyValue(1), QStringLiteral("3 m"));
    TdocForm& w = Open();
    ASSERT_EQ(w.Bcell.Count(), 1u);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Cell(1, 1), " 3 m");
    EXPECT_EQ(w.Bcell.Count(), 1u);

    SetClip("5\t6");
    grid->SetCurrent(1, 1);
    w.PasteCells();
    EXPECT_EQ(Cell(1, 1), " 5");
    // A copy takes a snapshot too; with nothing changed since the paste it is not kept, so one
    // undo goes back over the paste.
    grid->Select(TGridRect{1, 1, 2, 1});
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w.Bcell.Count(), 2u);
    w.tableChanged = false;
    w.sbUndo->click();
    EXPECT_EQ(Cell(1, 1), " 3 m"); // as it was, not evaluated again
    EXPECT_EQ(Cell(2, 1), "");
    EXPECT_TRUE(w.tableChanged);

    for (int i = 0; i < 150; ++i) {
        grid->Model().SetText(2, 2, QString::number(i));
        w.SaveTableSnapshot();
    }
    EXPECT_EQ(w.Bcell.Count(), TdocForm::MaxTableSnapshots);
    w.UndoTableEdit();
    EXPECT_EQ(Cell(2, 2), "148");
    // Each undo goes one snapshot further back, down to the oldest that was kept.
    for (int i = 0; i < 200; ++i) w.UndoTableEdit();
    EXPECT_EQ(w.Bcell.Count(), 1u);
    EXPECT_EQ(Cell(2, 2), "50");
    EXPECT_EQ(Cell(1, 1), " 3 m");
}

TEST_F(TableTools, HeaderDragsMoveTheDataAndKeepTheNumbers) {
    ColumnWidth[1] = 80;
    TdocForm& w = Open();
    Fill({{"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}});
    QHeaderView* rows = grid->verticalHeader();
    QHeaderView* columns = grid->horizontalHeader();
    w.tableChanged = false;
    rows->moveSection(0, 2);
    EXPECT_EQ(Cell(1, 1), "a2");
    EXPECT_EQ(Cell(1, 3), "a1");
    EXPECT_EQ(rows->logicalIndex(0), 0);
    EXPECT_EQ(grid->Model().headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "1");
    EXPECT_TRUE(w.tableChanged);
    w.tableChanged = false;
    columns->moveSection(0, 1);
    EXPECT_EQ(Cell(1, 1), "b2");
    EXPECT_EQ(Cell(2, 3), "a1");
    EXPECT_EQ(columns->logicalIndex(0), 0);
    EXPECT_EQ(columns->sectionSize(1), Scaled(80)); // the width goes with its column
    EXPECT_TRUE(w.tableChanged);
    w.UndoTableEdit();
    EXPECT_EQ(Cell(1, 1), "a2");
}

TEST_F(TableTools, TheTableFormulaFillsTheSelectionInsideTheGrid) {
    TdocForm& w = Open();
    w.sbCalcClick(); // no formula: nothing
    EXPECT_EQ(Cell(1, 1), "");

    UseFormula("j*l");
    grid->Select(TGridRect{ColumnNo - 1, RowNo - 1, ColumnNo, RowNo});
    w.tableChanged = false;
    w.sbCalc->click();
    EXPECT_EQ(Cell(ColumnNo, RowNo), QStringLiteral(" %1").arg(ColumnNo * RowNo));
    EXPECT_EQ(Cell(ColumnNo - 1, RowNo - 1), QStringLiteral(" %1").arg((ColumnNo - 1) * (RowNo - 1)));
    const TGridRect s = grid->Selection();
    EXPECT_EQ((std::array<int, 4>{s.Left, s.Top, s.Right, s.Bottom}),
              (std::array<int, 4>{ColumnNo - 1, RowNo, ColumnNo, RowNo}));
    EXPECT_TRUE(w.tableChanged);

    // A pair fills two cells; one past the last column is dropped. Table functions see the grid.
    UseFormula("(x,SumC(1))");
    Fill({{" 5"}, {" 7"}}, 3);
    grid->Select(TGridRect{2, 3, 2, 4});
    w.sbCalcClick();
    EXPECT_EQ(Cell(2, 3), " 5");
    EXPECT_EQ(Cell(3, 3), " 12");
    EXPECT_EQ(Cell(3, 4), " 12");
    EXPECT_EQ(grid->Selection().Top, 5);
    grid->Select(TGridRect{ColumnNo, 3, ColumnNo, 3});
    w.sbCalcClick();
    EXPECT_EQ(Cell(ColumnNo, 3), " 5");
    EXPECT_EQ(grid->Model().Cols(), ColumnNo);
}

// Esc from the second row on, held to the end or tapped (pressed and released between two looks
// at the keys): the first row has its sum, the rows not finished keep their numbers, also the
// third, whose short sum looks at no key, no message comes and the selection stays for another
// try; one undo brings back the first row too. The key takes back no typed text.
TEST_F(TableTools, AStoppedCalculationLeavesTheCellsItDidNotFinish) {
    TdocForm& w = Open();
    ScriptedMessages messages;
    UseFormula("Sum(k,1,x,k)");
    for (const bool tapped : {false, true}) {
        SCOPED_TRACE(tapped ? "tapped" : "held");
        Fill({{" 5000", " 1"}, {" 5000", " 2"}, {" 1", " 3"}});
        w.SaveTableSnapshot();
        grid->Select(TGridRect{2, 1, 2, 3});
        FakeClock clock;
        bool pressed = false;
        clock.AdvanceOnEachLook(10, [&](std::uint64_t) {
            if (pressed || eval_stop::Depth == 0 || Cell(2, 1) == " 1") return;
            pressed = true;
            QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
            if (tapped)
                QCoreApplication::postEvent(grid,
                                            new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, {}));
        });
        QTest::mouseClick(w.sbCalc, Qt::LeftButton);
        clock.AdvanceOnEachLook(0);
        // The press the calculation held back reaches the grid, then the key goes up.
        QCoreApplication::processEvents();
        if (!tapped) QTest::keyRelease(grid, Qt::Key_Escape);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(Cell(2, 1), " 12502500");
        EXPECT_EQ(Cell(2, 2), " 2");
        EXPECT_EQ(Cell(2, 3), " 3");
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_EQ(Selected(), (std::array<int, 4>{2, 1, 2, 3}));
        QTest::mouseClick(w.sbUndo, Qt::LeftButton);
        EXPECT_EQ(Cell(2, 1), " 1");
        EXPECT_EQ(Cell(2, 2), " 2");
    }

    // A cell typed into and then calculated: the key that stops the calculation takes back
    // neither the typed text nor anything else.
    Fill({{" 5000", " 1"}});
    grid->SetCurrent(2, 1);
    Type("7");
    EXPECT_TRUE(TapDuringEvaluation(grid, Qt::Key_Escape, 10, [&w] {
        QTest::mouseClick(w.sbCalc, Qt::LeftButton);
    }));
    EXPECT_EQ(Cell(2, 1), "7");

    // Without the key every cell gets its sum.
    Fill({{" 5000", " 1"}, {" 5000", " 2"}, {" 1", " 3"}});
    grid->Select(TGridRect{2, 1, 2, 3});
    QTest::mouseClick(w.sbCalc, Qt::LeftButton);
    EXPECT_EQ(Cell(2, 1), " 12502500");
    EXPECT_EQ(Cell(2, 2), " 12502500");
    EXPECT_EQ(Cell(2, 3), " 1");
    // The stop seen would cut the next test's drawing short.
    ForgetEvalStops();
}

// A tap of Esc or F1 while a pasted formula is computed stops the paste: the lines before its
// line stay pasted whole, its own line and those after it as they were, the key held back takes
// nothing back, and 適用 stores the grid as shown. Without a key the formula's value comes, and
// an Esc after the paste takes none of it back.
TEST_F(TableTools, ATapStopsAPasteAndLeavesTheCellsAsTheyWere) {
    TdocForm& w = Open();
    const QString sum = QStringLiteral("=Sum(k,1,5000,k)");
    const struct {
        QString clip;
        std::vector<std::vector<QString>> after;
    } cases[] = {
        {sum + "\t8", {{" 5", " 6"}, {" 1", " 2"}}},
        {sum + "\t8\n7\t9", {{" 5", " 6"}, {" 1", " 2"}}},
        {"7\t9\n" + sum + "\t8", {{" 7", " 9"}, {" 1", " 2"}}},
        {"7\t9\n3\t" + sum, {{" 7", " 9"}, {" 1", " 2"}}},
    };
    for (const auto& c : cases)
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_F1}) {
            SCOPED_TRACE((c.clip + (key == Qt::Key_Escape ? " Esc" : " F1")).toStdString());
            Fill({{" 5", " 6"}, {" 1", " 2"}});
            grid->SetCurrent(1, 1);
            SetClip(c.clip);
            EXPECT_TRUE(TapDuringEvaluation(grid, key, 10, [this] {
                Key(Qt::Key_V, Qt::ControlModifier);
            }));
            QTest::mouseClick(w.btnApl, Qt::LeftButton);
            for (int row = 1; row <= 2; ++row)
                for (int col = 1; col <= 2; ++col) {
                    const QString& shown = c.after[std::size_t(row - 1)][std::size_t(col - 1)];
                    EXPECT_EQ(Cell(col, row), shown) << col << "," << row;
                    EXPECT_EQ(GTable[row][col].str, shown.trimmed()) << col << "," << row;
                }
        }
    Fill({{" 5", " 6"}});
    grid->SetCurrent(1, 1);
    SetClip(sum + "\t8");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Cell(1, 1), " 12502500");
    EXPECT_EQ(Cell(2, 1), " 8");
    EXPECT_TRUE(w.tableChanged);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Cell(1, 1), " 12502500");
    ForgetEvalStops();
}

TEST_F(TableTools, TheKeypadEditsACellAndTheTableFormula) {
    TCalcForm keypad;
    const NoticeLog log;
    TdocForm& w = Open();
    grid->Model().SetText(1, 2, " 3");
    grid->SetCurrent(2, 2);
    Type("1");
    ASSERT_NE(grid->Editor(), nullptr);
    SetModalRunner([&keypad](QDialog&) {
        keypad.Editcalc->setText("x*4");
        keypad.BtnSendToClick();
        return 0;
    });
    const std::size_t snapshots = w.Bcell.Count();
    w.StringGrid1DblClick();
    EXPECT_EQ(Cell(2, 2), " 12");
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(w.Bcell.Count(), snapshots + 1);

    SetModalRunner([&keypad](QDialog&) {
        EXPECT_EQ(keypad.LblFunction->text(), "Table");
        EXPECT_EQ(keypad.FIdentity, -3);
        keypad.Editcalc->setText("x+z");
        keypad.BtnSendToClick();
        return 0;
    });
    QTest::mouseClick(w.imgFn, Qt::LeftButton);
    EXPECT_EQ(TableFunction.TextType, "x+z");
    EXPECT_FALSE(TableFunction.ExecType.empty());
    EXPECT_EQ(log.Objects(TRowKind::Param), 1);
}

// The wizard as a user leaves it: Fill sets its boxes, then OK is pressed.
struct WizardRun {
    std::function<void(TGwizard1&)> Fill = [](TGwizard1&) {};
    QStringList seen; // x, y, start and end as offered
    int runs = 0;
    ModalRunner Runner() {
        return [this](QDialog& d) {
            auto& w = dynamic_cast<TGwizard1&>(d);
            ++runs;
            seen = {w.ComboBox1->currentText(), w.ComboBox2->currentText(), w.Edit1->text(),
                    w.Edit2->text()};
            Fill(w);
            w.BtnOKClick();
            return w.result();
        };
    }
};

TEST_F(TableTools, TheWizardTakesItsDefaultsFromTheSelection) {
    std::vector<std::string> opened;
    RowEditors().OpenPointProperty = [&opened](int n, int panel, bool cancel) {
        opened.push_back(std::to_string(n) + "/" + std::to_string(panel) + "/" + std::to_string(cancel));
    };
    TdocForm& w = Open();
    WizardRun run;
    run.Fill = [](TGwizard1& d) { d.cbPOints->setChecked(false); d.cbline->setChecked(false); };
    SetModalRunner(run.Runner());

    grid->SetCurrent(4, 3);
    w.sbGraphClick();
    EXPECT_EQ(run.seen, (QStringList{"4", "5", "3", QString::number(RowNo)}));
    EXPECT_EQ(w.DrawPointsNO, -1); // both boxes cleared: nothing made
    EXPECT_TRUE(opened.empty());

    run.Fill = [](TGwizard1&) {};
    grid->Select(TGridRect{2, 5, 3, 9});
    w.sbGraphClick();
    EXPECT_EQ(run.seen, (QStringList{"2", "3", "5", "9"}));
    const int n = w.DrawPointsNO;
    ASSERT_GE(n, 1);
    const TPointFunction& p = PntFunctions[n];
    EXPECT_EQ(p.kind, pkPointSequence);
    EXPECT_EQ(p.px.TextType, "Cells(k,2)");
    EXPECT_EQ(p.Py.TextType, "Cells(k,3)");
    EXPECT_EQ(p.pV.TextType, "(Cells(k,2),Cells(k,3))");
    EXPECT_EQ(p.prmLowStr.TextType, "5");
    EXPECT_EQ(p.PrmHighStr.TextType, "9");
    EXPECT_FALSE(p.px.ExecType.empty());
    EXPECT_NE(p.PColorNo, 0xFFFFFF);
    EXPECT_EQ(opened, (std::vector<std::string>{std::to_string(n) + "/2/1"}));

    // A row text that is no number: the message, and the wizard stays open.
    run.Fill = [](TGwizard1& d) { d.Edit1->setText("a+"); };
    messages.shown.clear();
    w.sbGraphClick();
    EXPECT_EQ(messages.shown, QStringList{"数値の形式が不正です"});
    EXPECT_EQ(w.DrawPointsNO, -1);

    // With the ';' list separator.
    DecimalSep = u',';
    ListSep = u';';
    InitTokenTables();
    run.Fill = [](TGwizard1&) {};
    w.sbGraphClick();
    ASSERT_GE(w.DrawPointsNO, 1);
    EXPECT_EQ(PntFunctions[w.DrawPointsNO].px.TextType, "Cells(k;2)");
}

TEST_F(TableTools, TheWizardNeedsAFreeSlotAndOffersEveryColumn) {
    SetTableSize(RowNo, 20);
    TdocForm& w = Open();
    WizardRun run;
    SetModalRunner([&run](QDialog& d) {
        auto& w = dynamic_cast<TGwizard1&>(d);
        ++run.runs;
        run.seen = {w.ComboBox1->currentText(), w.ComboBox2->currentText()};
        EXPECT_EQ(w.ComboBox1->count(), 21);
        EXPECT_TRUE(w.BtnOK->isEnabled());
        const QDir dir(QCoreApplication::applicationDirPath());
        EXPECT_TRUE(w.grab().save(dir.filePath(QStringLiteral("scatter_wizard.png"))));
        w.btncancelClick();
        return w.result();
    });
    grid->SetCurrent(12, 1);
    w.sbGraphClick();
    EXPECT_EQ(run.seen, (QStringList{"12", "13"}));

    for (int i = 1; i < MaxPoints; ++i) PntFunctions[i].kind = pkPoint;
    messages.shown.clear();
    w.sbGraphClick();
    EXPECT_EQ(messages.shown, QStringList{"これ以上，図形を追加することはできません"});
    EXPECT_EQ(run.runs, 1);
}

} // namespace
