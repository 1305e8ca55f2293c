// The options dialog's OK: what each page writes, the recompiles, one undo snapshot and one
// redraw; and the data panel page against a recording data panel.
#include "dialogs/options_dialog.h"

#include "core/data_table.h"
#include "core/document_tables.h"
#include "dialogs/options_services.h"
#include "dialogs/panels_page.h"
#include "engine/compile_entry.h"
#include "engine/relation_compiler.h"
#include "engine/token_codes.h"
#include "render/change_tracking.h"
#include "tests/support/scripted_messages.h"
#include "tests/ui/option_globals.h"
#include "tests/startup/program_windows_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Routes the dialog's side effects into recorders. Undo, redraw, area, resize and arrange append
// their names to calls in the order they happen. The tool bar switch and each redisplayed panel
// kind go into their own fields, so a test can check what one OK did and in what sequence.
class OptionsApply : public ProgramWindows {
protected:
    void SetUp() override {
        ProgramWindows::SetUp();
        OptionsDialogServices& c = OptionsDialogCalls();
        c.PushUndo = [this] { calls.push_back("undo"); };
        c.Redraw = [this] { calls.push_back("redraw"); };
        c.SetArea = [this](Extended Lx, Extended Ly, Extended Hx, Extended Hy) {
            calls.push_back("area");
            // The area is stored as {Lx, Hx, Ly, Hy}, not in parameter order, so area[0] and
            // area[1] hold the x range that SizeAndBoundsChangedAppliesTheSize compares.
            area = {Lx, Hx, Ly, Hy};
        };
        c.GResize = [this] { calls.push_back("resize"); };
        c.ShowToolBar = [this](bool on) { toolBar = on; };
        c.ArrangePanels = [this] { calls.push_back("arrange"); };
        c.SetDataCanVisible = [this](int kind) { redisplayed.push_back(kind); };
        Define();
        form = std::make_unique<TDetailForm>();
        form->FormShow();
        // The snapshot is taken after FormShow, so before is the state that CancelChangesNothing
        // expects to find unchanged.
        before = OptionGlobals();
    }
    void TearDown() override {
        // The form is destroyed before the services are reset, and the reset comes before the base
        // teardown. This keeps later tests from reaching recorders that capture this finished
        // fixture.
        form.reset();
        ResetOptionsDialogCalls();
        ProgramWindows::TearDown();
    }

    // y1, a user function, a relation on it and one using θ.
    static void Define() {
        YfxFunctions[1].equation.TextType = QStringLiteral("sin(x)");
        CompileFormulaText(YfxFunctions[1].equation, -1);
        UserFunctions[1].TextType = QStringLiteral("x^2+1");
        CompileFormulaText(UserFunctions[1], -3);
        CfnFunctions[1].equationO.TextType = QStringLiteral("y<f(x)");
        CfnFunctions[2].equationO.TextType = QStringLiteral("@<1");
        for (int i : {1, 2}) CompileFormulaText(CfnFunctions[i].equationO, 0);
        // CompileAllEquations runs after the text compiles so that the relations' equation code
        // exists. ThetaModeRecompilesRelationsAndUserFunctions asserts this before it clears the
        // code.
        CompileAllEquations();
    }

    // OK; the dialog must have closed with OK.
    void Ok() {
        // Any message the OK shows is caught here, and on failure the joined messages explain why
        // the dialog did not close with OK.
        ScriptedMessages messages;
        form->BtnOkClick();
        ASSERT_EQ(form->result(), mrOk) << messages.shown.join(u'|').toStdString();
    }

    // Each OK: one snapshot first, one redraw (or a drawn view change), the project modified.
    void ExpectOneSnapshotAndOneRedraw() {
        // Checked first because front() on an empty vector is undefined.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "undo");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "undo"), 1);
        // Redraw and area are counted together because a changed view reports through SetArea
        // instead of Redraw, so exactly one of the two is expected.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "redraw") +
                      std::count(calls.begin(), calls.end(), "area"),
                  1);
        EXPECT_TRUE(ProjectModified);
    }

    std::unique_ptr<TDetailForm> form;
    QStringList before;
    std::vector<std::string> calls;
    std::array<Extended, 4> area{};
    // Starts true, so a false proves ShowToolBar(false) was called.
    bool toolBar = true;
    std::vector<int> redisplayed;
};

TEST_F(OptionsApply, TickSteps) {
    struct Case {
        const char* typed;
        Extended base;
    };
    const Extended pi2 = 1.5707963267948966192L;
    for (const Case& c : {Case{"Pi/2", pi2}, Case{"-2", 2}, Case{"0", 2}}) {
        SCOPED_TRACE(c.typed);
        calls.clear();
        // Each case reshows the form and clears calls, so each OK is checked on its own, starting
        // from the base the previous case left.
        form->FormShow();
        // Before "-2" is typed, the edit shows the base from the Pi/2 case, rounded to ten
        // decimals: 1.5707963267948966 shows as 1.5707963268.
        if (c.base == 2 && std::string(c.typed) == "-2") {
            EXPECT_EQ(form->EditX->currentText(), QStringLiteral("1.5707963268"));
        }
        form->EditX->setEditText(QString::fromLatin1(c.typed));
        Ok();
        // Compared as double within 1E-9 because the Extended base carries more digits than the
        // literal.
        EXPECT_NEAR(double(MainScale->x.Base), double(c.base), 1E-9);
        ExpectOneSnapshotAndOneRedraw();
    }
}

// A new size wins over typed bounds: the view keeps its window on the new size.
TEST_F(OptionsApply, SizeAndBoundsChangedAppliesTheSize) {
    // The x range is kept from before the OK. The typed high bound of 100 must not reach SetArea;
    // only the new width of 640 does.
    const Extended lx = MainScale->x.Low, hx = MainScale->x.High;
    form->Edit3->setText(QStringLiteral("640"));
    form->BoundEdits[1]->setText(QStringLiteral("100"));
    Ok();
    EXPECT_EQ(MainScale->x.VHigh, 640);
    EXPECT_EQ(calls, (std::vector<std::string>{"undo", "resize", "area", "arrange"}));
    EXPECT_EQ(area[0], lx);
    EXPECT_EQ(area[1], hx);
    ExpectOneSnapshotAndOneRedraw();
}

// Unedited bounds never move the view, however narrow: a font change redraws, and the view
// stays bit for bit.
TEST_F(OptionsApply, DeepZoomSurvivesAnOk) {
    // Drops the recorders installed in SetUp, so the OK acts on the real view and real redraw.
    ResetOptionsDialogCalls();
    ASSERT_TRUE(MainScale->SetArea(LImage, 1.23456789012L, -1, 1.23456789012L + 1E-9L, 1, true));
    // Copies are taken after SetArea, so the comparison is against the view as it was set, with
    // exact equality on Extended values.
    const ScaleSubT x = MainScale->x, y = MainScale->y;
    form->FormShow();
    form->cbTextSize->setEditText(QStringLiteral("14"));
    Ok();
    EXPECT_EQ(FontSize, 14);
    EXPECT_EQ(MainScale->x.Low, x.Low);
    EXPECT_EQ(MainScale->x.High, x.High);
    EXPECT_EQ(MainScale->y.Low, y.Low);
    EXPECT_EQ(MainScale->y.High, y.High);
}

// The real view: an edited bound moves it.
TEST_F(OptionsApply, EditedBoundMovesTheView) {
    ResetOptionsDialogCalls();
    form->BoundEdits[1]->setText(QStringLiteral("7"));
    form->cbRectOn->setChecked(false); // no alignment of the view to the pixels
    Ok();
    EXPECT_EQ(MainScale->x.High, 7);
    EXPECT_TRUE(ProjectModified);
}

TEST_F(OptionsApply, ThetaModeRecompilesRelationsAndUserFunctions) {
    // Keeps the compiled θ relation, then clears every code it expects back. After the OK,
    // non-empty code can only come from the OK's recompile, and code that differs shows θ is read
    // differently.
    ASSERT_FALSE(CfnFunctions[2].equation.ExecType.empty());
    const std::u16string thetaAsAngle = CfnFunctions[2].equation.ExecType;
    for (int i : {1, 2}) {
        CfnFunctions[i].equation.ExecType.clear();
        CfnFunctions[i].equationO.ExecType.clear();
    }
    UserFunctions[1].ExecType.clear();
    form->cbTheta->setChecked(false);
    Ok();
    // Unchecking cbTheta is expected to give ThetaMode 2.
    EXPECT_EQ(ThetaMode, 2);
    for (int i : {1, 2}) EXPECT_FALSE(CfnFunctions[i].equation.ExecType.empty()) << i;
    EXPECT_NE(CfnFunctions[2].equation.ExecType, thetaAsAngle);
    EXPECT_FALSE(UserFunctions[1].ExecType.empty());
    ExpectOneSnapshotAndOneRedraw();
}

TEST_F(OptionsApply, ThetaAsTheHorizontalVariableRecompilesEverything) {
    YfxFunctions[1].equation.ExecType.clear();
    PntFunctions[A].px.ExecType.clear();
    // Change flags are cleared so that ChangedNames[tk::Theta] being set can only come from the
    // OK.
    ClearChangeFlags();
    form->sbVLT->click();
    Ok();
    EXPECT_EQ(MainScale->x.variableLetter, QChar(u'@'));
    EXPECT_FALSE(YfxFunctions[1].equation.ExecType.empty());
    EXPECT_FALSE(PntFunctions[A].px.ExecType.empty());
    EXPECT_TRUE(ChangedNames[tk::Theta]);
    EXPECT_EQ(MainScale->x.Letter, QStringLiteral("{@}"));
}

TEST_F(OptionsApply, TableSizeAndArcSize) {
    // Cells at row 1 and row 150 must survive growing the table to 300 rows.
    SetCell(1, 1, RealValue(5), QString());
    SetCell(150, 2, RealValue(6), QString());
    const int arc = MarkSize;
    form->EditLine->setText(QStringLiteral("300"));
    form->CbArcSize->setEditText(QStringLiteral("300"));
    Ok();
    EXPECT_EQ(RowNo, 300);
    TValue v;
    GetCell(1, 1, v);
    EXPECT_EQ(v.value, 5);
    GetCell(150, 2, v);
    EXPECT_EQ(v.value, 6);
    // The first OK leaves MarkSize as it was for an arc size of 300. The second OK applies 48,
    // while a text size of 4 leaves FontSize as it was.
    EXPECT_EQ(MarkSize, arc);
    form->FormShow();
    form->CbArcSize->setEditText(QStringLiteral("48"));
    form->cbTextSize->setEditText(QStringLiteral("4"));
    const int fontSize = FontSize;
    Ok();
    EXPECT_EQ(MarkSize, 48);
    EXPECT_EQ(FontSize, fontSize);
}

// What the other pages write, in one OK.
TEST_F(OptionsApply, PagesWriteTheirOptions) {
    // One OK writes every page. Each key's index picks the stored value; for example, sbSwidth[3]
    // gives ScanWidth 8 and sbDrawF[2] gives DrawMode 3.
    form->cbComplex->setChecked(true);
    form->SBLmDecimal->click();
    form->SBAmPi->click();
    form->cbNRadius->setChecked(false);
    form->sbSwidth[3]->click();
    form->sbDrawF[2]->click();
    form->sbAimg[4]->click();
    form->sbreverse->click();
    form->sbL[6]->click();
    form->RBmesh[3]->click();
    form->sbLP1->click();
    form->sbAtPolor->click();
    form->sbfrc->click();
    form->sbAxesColor1->click();
    form->edSliceno->setText(QStringLiteral("40"));
    form->cbFontScriptEdit->setCurrentText(QStringLiteral("Liberation Mono"));
    form->cbArea->setChecked(true);
    Ok();
    EXPECT_TRUE(ComplexMode);
    EXPECT_EQ(LogMode, 1);
    EXPECT_EQ(AreaMode, 2);
    EXPECT_EQ(circleMode, 2);
    EXPECT_EQ(ScanWidth, 8);
    EXPECT_EQ(DrawMode, 3);
    EXPECT_EQ(AfterImageColorNo, 4);
    EXPECT_TRUE(InvertDisplay);
    EXPECT_EQ(MainScale->AxisStyle, 1);
    EXPECT_EQ(MainScale->FAxisWidth, 3);
    EXPECT_EQ(MainScale->psmesh, 1);
    EXPECT_EQ(MainScale->Letterposition, 1);
    EXPECT_EQ(AxisType, 1);
    EXPECT_TRUE(MainScale->LetterFrac);
    EXPECT_EQ(MeshColorNo, 1);
    EXPECT_EQ(Iinterval.SliceNo, 40);
    EXPECT_EQ(ScriptEditFont, QStringLiteral("Liberation Mono"));
    EXPECT_TRUE(AreaFixed);
    ExpectOneSnapshotAndOneRedraw();
}

TEST_F(OptionsApply, CancelChangesNothing) {
    // Edits on three pages, including the data panel, then Cancel. Equal globals and an empty
    // calls list show that nothing was written or recorded.
    form->cbComplex->setChecked(true);
    form->EditLine->setText(QStringLiteral("300"));
    form->datapanel->cb1->click();
    form->btnCancelClick();
    EXPECT_EQ(form->result(), mrCancel);
    EXPECT_EQ(OptionGlobals(), before);
    EXPECT_TRUE(calls.empty());
}

// The data panel page against the recording panel.
TEST_F(OptionsApply, DataPanelPage) {
    TPanelsPage& page = *form->datapanel;
    // Grayed "再表示" boxes show nothing again; checked ones do, never for the notes panel.
    page.ApplyDataPanels();
    EXPECT_TRUE(redisplayed.empty());
    page.Dcbox[2]->click();
    EXPECT_EQ(page.Dcbox[2]->checkState(), Qt::Checked);
    page.Dcbox[4]->click();
    // The two clicks bring Dcbox[4] back to the grayed state, so only kind 2 is expected.
    page.Dcbox[4]->click();
    EXPECT_EQ(page.Dcbox[4]->checkState(), Qt::PartiallyChecked);
    page.ApplyDataPanels();
    EXPECT_EQ(redisplayed, std::vector<int>{2});
    redisplayed.clear();
    page.cb2->click();
    page.ApplyDataPanels();
    // Kind 7 is absent from the list.
    EXPECT_EQ(redisplayed, (std::vector<int>{1, 2, 3, 4, 5, 6, 8}));

    // Every "表示" cleared: no panel and no tool bar.
    page.cb1->click();
    page.cb1->click();
    page.ApplyDataPanels();
    EXPECT_FALSE(toolBar);
    for (int i = 1; i <= KindPanels; ++i) EXPECT_FALSE(PanelState.SpanelVisible[i]) << i;

    // A dropped row reaches the panel's order.
    page.SpeedButton1Click();
    page.DropRow(1, 3);
    page.bbDnClick();
    page.ApplyDataPanels();
    // The order is rebuilt from the stored top and visibility. Row 1, dropped at 3 and then moved
    // down, ends up fourth: 2, 3, 4, 1.
    const std::vector<int> order = PanelStackOrder(PanelState.SpanelTop, PanelState.SpanelVisible);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 1, 5, 6, 7}));
    // Arranging the panels is the last recorded step of applying.
    EXPECT_EQ(calls.back(), "arrange");
}

// Dragging a row by its caption past five pixels moves it; a shorter move is a click.
TEST_F(OptionsApply, RowsAreDragged) {
    form->SelectPage(opDataPanel);
    // Shown, so the widgets have real geometry for the mouse coordinates.
    form->show();
    TPanelsPage& page = *form->datapanel;
    page.SpeedButton1Click();
    // The caption lets the pointer through to its row.
    QWidget* from = page.spanel[2];
    // A null child under the caption's centre means the press goes to the row widget itself.
    ASSERT_EQ(from->childAt(page.caps[2]->geometry().center()), nullptr);
    const QPoint start = page.caps[2]->geometry().center();
    QTest::mousePress(from, Qt::LeftButton, {}, start);
    // A 2 px move is under the five-pixel threshold, so it counts as a click that selects row 2.
    QTest::mouseRelease(from, Qt::LeftButton, {}, start + QPoint(2, 0));
    EXPECT_EQ(page.Order.Selected(), 2);
    // A point inside row 6's caption, mapped into row 2's coordinates, because the events are all
    // sent to row 2's widget.
    const QPoint target = from->mapFromGlobal(page.caps[6]->mapToGlobal(QPoint(3, 3)));
    QTest::mousePress(from, Qt::LeftButton, {}, start);
    QTest::mouseMove(from, target);
    QTest::mouseRelease(from, Qt::LeftButton, {}, target);
    // Dropped on row 6, row 2 moves to just after it: 1, 3, 4, 5, 6, 2, 7, 8.
    EXPECT_EQ(page.Order.Order(), (std::vector<int>{1, 3, 4, 5, 6, 2, 7, 8}));
}

// Renders the edited data panel page to a PNG beside the test binary. Only the grab and the save
// are checked, not the picture.
TEST_F(OptionsApply, DataPanelPageIsPictured) {
    form->SelectPage(opDataPanel);
    form->show();
    form->datapanel->Order.Click(3);
    form->datapanel->Dcbox[2]->click();
    form->datapanel->ShowRows();
    const QImage picture = form->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("options_datapanel_edited.png"))));
}

} // namespace
