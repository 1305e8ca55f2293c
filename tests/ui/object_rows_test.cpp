// The object rows of the data panel made offscreen: which rows show where after a refresh,
// the fault of a hidden row whose slot was freed, points moving between their panels, the add
// buttons running out, the name buttons, the picture clicks and add buttons through the editors'
// interface, and a picture of a panel with every kind of row.
#include "app/module_order.h"
#include "core/data_panel_services.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/letter_tables.h"
#include "core/project_globals.h"
#include "core/template_records.h"
#include "core/undo_stores.h"
#include "core/window_offsets.h"
#include "data_panel_fixture.h"
#include "datapanel/main_console.h"
#include "datapanel/object_rows.h"
#include "datapanel/panel_layout.h"
#include "datapanel/row_image.h"
#include "datapanel/row_refresh.h"
#include "datapanel/version_form.h"
#include "document/panel_state.h"
#include "document/store_routines.h"
#include "engine/compile_entry.h"
#include "engine/relation_compiler.h"
#include "links/row_editors.h"
#include "platform/input_state.h"
#include "platform/settings_store.h"
#include "render/segment_list.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture that fills the function, relation, user, point and figure tables, refreshes the rows and
// checks them. While each test runs, the editor hooks only record their arguments in calls and
// track mode. The widgets are never shown on screen, so visibility is judged against each widget's
// parent.
class ObjectRowsTest : public DataPanelFixture {
protected:
    // RowEditors is shared by every test. The whole struct is copied before any hook is replaced,
    // so TearDown can put it back as it was.
    void SetUp() override {
        DataPanelFixture::SetUp();
        rows = ObjectRows;
        ASSERT_NE(rows, nullptr);
        TRowEditors& e = RowEditors();
        saved = e;
        e.OpenFunctionProperty = [this](int n) { Call("function", n); };
        e.OpenRelationProperty = [this](int n) { Call("relation", n); };
        // The bool argument is dropped. The panel number is kept, so a point click records e.g.
        // "point 1 3".
        e.OpenPointProperty = [this](int n, int panel, bool) { Call("point", n, panel); };
        // The mode in force when the figure editor opens is recorded as a number. With the mode at
        // 4 this gives "segment 1 4".
        e.OpenSegmentProperty = [this](int n) { Call("segment", n, static_cast<int>(mode)); };
        e.SetUsrFunction = [this](TYfxList&, int n) { Call("user", n); };
        e.ShowDocForm = [this] { Call("notes", 0); };
        // Every request for a new point slot gets 5. The point add button therefore records "point
        // 5 2" whatever slots are in use.
        e.NextPoint = [](int) { return 5; };
        e.GetMode = [this] { return mode; };
        // Both stores the mode and logs it, so the order of mode changes against editor openings
        // shows in calls.
        e.SetMode = [this](TGraphMode m) {
            mode = m;
            Call("mode", static_cast<int>(m));
        };
        e.SetConnectToolEnabled = [this](bool on) { connectTool = on; };
    }
    // The hooks are restored and the held-key state is cleared before the base fixture tears down.
    // A test that leaves the left button down, or that swaps a hook such as PointPropertyOpen,
    // then cannot leak into the next test.
    void TearDown() override {
        RowEditors() = saved;
        ClearInputState();
        DataPanelFixture::TearDown();
    }

    // Builds the log entry "what n", with " m" appended only when m is 0 or more. For example,
    // Call("point", 1, 3) gives "point 1 3" and Call("notes", 0) gives "notes 0".
    void Call(const char* what, int n, int m = -1) {
        calls.push_back(std::string(what) + " " + std::to_string(n) +
                        (m >= 0 ? ' ' + std::to_string(m) : ""));
    }

    // Compiles an explicit function into slot n with code -1 and marks it visible. It sets its
    // place in the row order; the row itself is not refreshed here.
    static void Yfx(int n, const char* text, int order) {
        TEquationFunction& f = YfxFunctions[n];
        f.equation.TextType = QString::fromUtf8(text);
        ASSERT_TRUE(CompileFormulaText(f.equation, -1)) << text;
        f.visible = true;
        PanelState.YfxRows.order[n] = order;
    }
    // A relation needs two compile steps: first the text with code 0, then CompileEquation on the
    // whole function. bound is stored as the locus point character.
    static void Cfn(int n, const char* text, QChar bound, int order) {
        TEquationFunction& f = CfnFunctions[n];
        f.equationO.TextType = QString::fromUtf8(text);
        ASSERT_TRUE(CompileFormulaText(f.equationO, 0)) << text;
        ASSERT_TRUE(CompileEquation(f)) << text;
        f.LocusPointchar = bound;
        f.visible = true;
        PanelState.CfnRows.order[n] = order;
    }
    // User functions are compiled with code -3. Only the row order is set, because the row reads
    // everything else from UserFunctions.
    static void Usr(int n, const char* text, int order) {
        UserFunctions[n].TextType = QString::fromUtf8(text);
        ASSERT_TRUE(CompileFormulaText(UserFunctions[n], -3)) << text;
        PanelState.UserRows.order[n] = order;
    }
    // Sets kind and texts, then runs SyncPointFunctionText before compiling. pV is compiled too
    // even though it is never assigned here, which suggests the sync step derives it from px, Py
    // and Pr. Each text is compiled with the point's own slot number.
    static void Pnt(int n, std::uint8_t kind, const char* px, const char* py, const char* r,
                    int order) {
        TPointFunction& p = PntFunctions[n];
        p.kind = kind;
        p.visible = true;
        p.EquationDimension = 1;
        p.px.TextType = QString::fromUtf8(px);
        p.Py.TextType = QString::fromUtf8(py);
        p.Pr.TextType = QString::fromUtf8(r);
        SyncPointFunctionText(p, true);
        ASSERT_TRUE(CompileFormulaText(p.px, n));
        ASSERT_TRUE(CompileFormulaText(p.Py, n));
        ASSERT_TRUE(CompileFormulaText(p.Pr, n));
        ASSERT_TRUE(CompileFormulaText(p.pV, n));
        PanelState.PointRows.order[n] = order;
    }
    // Appends a figure at the next index: lastno is raised first, so the first figure lands in
    // Data[1]. Vertex indices are likewise stored from vertex[1] on, and each entry names a point
    // slot.
    static void Seg(int type, std::vector<std::uint8_t> vertices) {
        Tsegment s;
        s.SegType = static_cast<std::uint8_t>(type);
        s.Colorno = 0x0000C0;
        s.DcolorNo = 0xC0FFC0;
        s.PtnNo = 1;
        s.visible = true;
        for (std::size_t i = 0; i < vertices.size(); ++i)
            s.vertex[static_cast<int>(i) + 1] = vertices[i];
        SegmentItems.Data[++SegmentItems.lastno] = s;
    }

    // The panels are never put on screen, so isVisible() would be false throughout. isVisibleTo
    // the parent tests only whether the row was hidden within its panel.
    static bool Shown(QWidget* w) { return w->isVisibleTo(w->parentWidget()); }

    TObjectRows* rows = nullptr;
    TRowEditors saved;
    std::vector<std::string> calls;
    TGraphMode mode = TGraphMode::Normal;
    bool connectTool = true;
};

// Rows take their vertical place from the order value. The panel height and the next free slot
// both follow from which slots hold a compiled function.
TEST_F(ObjectRowsTest, HidingARowLiftsTheRowsAfterItAndAFreedSlotShowsItsNextObject) {
    Yfx(1, "x", 1);
    Yfx(2, "x^2", 2);
    Yfx(3, "x+1", 3);
    ShowYfxRows();
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(Shown(rows->YfxList[n].YImage)) << n;
        EXPECT_EQ(rows->YfxList[n].YImage->y(), RowTop(n)) << n;
    }
    // Slot 4 holds nothing, so its row stays hidden. AddYfxNo points at it as the first free slot.
    EXPECT_FALSE(Shown(rows->YfxList[4].YImage));
    EXPECT_EQ(console->Spanel[1]->height(), PanelHeightFor(3));
    EXPECT_EQ(console->AddYfxNo, 4);

    // "データ非表示" on y2: y3 takes its place, the panel shrinks, y2 is still in use and drawn.
    PanelState.YfxRows.DataVisible[2] = false;
    ShowYfxRows();
    EXPECT_FALSE(Shown(rows->YfxList[2].YImage));
    EXPECT_FALSE(Shown(rows->YfxList[2].Letter));
    EXPECT_EQ(rows->YfxList[3].YImage->y(), RowTop(2));
    EXPECT_EQ(rows->YfxList[3].Letter->y(), RowTop(2));
    EXPECT_EQ(console->Spanel[1]->height(), PanelHeightFor(2));
    EXPECT_EQ(console->Spanel[2]->y(), console->Spanel[1]->height()); // the panels close up
    EXPECT_TRUE(YfxFunctions[2].visible);
    EXPECT_FALSE(YfxFunctions[2].equation.ExecType.empty());
    EXPECT_EQ(console->AddYfxNo, 4);

    // The hidden row's slot is freed (its place in the order goes too): nothing else moves.
    YfxFunctions[2] = DefaultEquation;
    PanelState.YfxRows.order[2] = 0;
    PanelState.YfxRows.order[3] = 2;
    ShowYfxRows();
    EXPECT_EQ(rows->YfxList[1].YImage->y(), RowTop(1));
    EXPECT_EQ(rows->YfxList[3].YImage->y(), RowTop(2));
    EXPECT_EQ(console->Spanel[1]->height(), PanelHeightFor(2));
    // The freed slot 2 is now the lowest free one, so it is offered before 4.
    EXPECT_EQ(console->AddYfxNo, 2);
    // Freeing the slot also resets its hidden-row flag; otherwise a new function placed there
    // would start out hidden.
    EXPECT_TRUE(PanelState.YfxRows.DataVisible[2]);

    // A new function in that slot gets a row that shows.
    Yfx(2, "2x", 3);
    ShowYfxRows();
    EXPECT_TRUE(Shown(rows->YfxList[2].YImage));
    EXPECT_EQ(rows->YfxList[2].YImage->y(), RowTop(3));
    EXPECT_EQ(console->Spanel[1]->height(), PanelHeightFor(3));
}

// The store routines refresh the rows themselves; no Show call is made in this test.
TEST_F(ObjectRowsTest, TheStoreRoutinesRefreshTheRows) {
    TEquationFunction f = DefaultEquation;
    f.equation.TextType = QStringLiteral("x^2");
    ASSERT_TRUE(CompileFormulaText(f.equation, -1));
    SetYfxData(3, f);
    EXPECT_TRUE(Shown(rows->YfxList[3].YImage));
    // Slot 3 is the only filled one, so it takes the first row position. AddYfxNo still reports
    // slot 1, which is empty.
    EXPECT_EQ(rows->YfxList[3].YImage->y(), RowTop(1));
    EXPECT_EQ(console->AddYfxNo, 1);

    TPointFunction p = PntFunctions[2];
    p.kind = pkPolarCurve;
    p.Pr.TextType = QStringLiteral("2");
    ASSERT_TRUE(CompileFormulaText(p.Pr, 2));
    SetPntData(2, p);
    EXPECT_TRUE(Shown(rows->PntLIst[2].YImage));
    // A polar curve is placed in the curves panel, Spanel[3], not the points panel, Spanel[4].
    EXPECT_EQ(rows->PntLIst[2].YImage->parentWidget(), console->Spanel[3]);

    // Writing the default equation back empties the slot and hides its row.
    SetYfxData(3, DefaultEquation);
    EXPECT_FALSE(Shown(rows->YfxList[3].YImage));
    EXPECT_EQ(console->AddYfxNo, 1);
}

TEST_F(ObjectRowsTest, AFunctionRowShowsItsStateAndTheAddButtonGoesAtTwenty) {
    Yfx(1, "x", 1);
    YfxFunctions[1].visible = false;
    YfxFunctions[1].Colorno = 0x0000FF;
    YfxFunctions[1].AImage = true;
    // Slot 2 has text but no compiled code. It gets no row and still counts as free, as AddYfxNo
    // == 2 shows.
    YfxFunctions[2].equation.TextType = QStringLiteral("x+"); // typed, never compiled
    ShowYfxRows();
    EXPECT_TRUE(rows->YfxList[1].Letter->isChecked()); // hidden object: button down
    EXPECT_EQ(rows->YfxList[1].LabelColor, 0x0000FF);
    EXPECT_EQ(AImgYfxColors[1], 0x0000FF);
    EXPECT_FALSE(Shown(rows->YfxList[2].YImage));
    EXPECT_EQ(console->AddYfxNo, 2);
    EXPECT_TRUE(Shown(console->AddButton[1]));
    // The typeset formula is on the picture: something other than white inside the frame.
    const QImage& picture = rows->YfxList[1].YImage->Picture.Image();
    // Scans columns 2 to 59 and rows 2 to height-3 for a pixel that is not white. The top byte is
    // masked off so alpha does not affect the comparison.
    bool ink = false;
    for (int x = 2; x < 60 && !ink; ++x)
        for (int y = 2; y < picture.height() - 2 && !ink; ++y)
            ink = (picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_TRUE(ink);

    // Once all MaxYfx slots are filled there is no free slot. The add button is hidden and
    // AddYfxNo falls to 0.
    for (int n = 1; n <= MaxYfx; ++n) Yfx(n, "x", n);
    ShowYfxRows();
    EXPECT_FALSE(Shown(console->AddButton[1]));
    EXPECT_EQ(console->AddYfxNo, 0);
}

// Each label lists only the variables the formula uses, in x, y, z order. The name letter follows
// the row: "x+z" is given y as well, so every variable before the highest one used appears.
TEST_F(ObjectRowsTest, UserFunctionLabelsNameTheirArguments) {
    Usr(1, "x*y", 1);
    Usr(2, "x+z", 2);
    Usr(3, "2x", 3);
    ShowUsrRows();
    EXPECT_EQ(rows->UsrList[1].Letter->text(), QStringLiteral(" f(x,y)="));
    EXPECT_EQ(rows->UsrList[2].Letter->text(), QStringLiteral(" g(x,y,z)="));
    EXPECT_EQ(rows->UsrList[3].Letter->text(), QStringLiteral(" h(x)="));
    for (int n = 1; n <= 3; ++n) {
        const QLabel* l = rows->UsrList[n].Letter;
        // Each picture starts 2 pixels to the right of its label, so a longer argument list pushes
        // the picture along.
        EXPECT_EQ(rows->UsrList[n].YImage->x(), l->x() + l->width() + 2) << n;
        EXPECT_EQ(l->y(), RowTop(n));
    }
    EXPECT_EQ(console->AddUsrNo, 4);
}

// P has order 2 and Q order 1, so Q is placed above P in the points panel. R, a polar curve, is
// alone in the curves panel.
TEST_F(ObjectRowsTest, APointThatBecomesAPolarCurveMovesToTheCurvesPanelKeepingItsOrder) {
    Pnt(1, pkPoint, "1", "2", "0", 2);     // P
    Pnt(2, pkPoint, "0", "1", "0", 1);     // Q
    Pnt(3, pkPolarCurve, "0", "0", "2", 3); // R
    SetPntRowColors();
    EXPECT_EQ(rows->PntLIst[1].Letter->parentWidget(), console->Spanel[4]);
    EXPECT_EQ(rows->PntLIst[1].YImage->y(), PntRowTop(2));
    EXPECT_EQ(rows->PntLIst[2].YImage->y(), PntRowTop(1));
    EXPECT_EQ(rows->PntLIst[3].YImage->parentWidget(), console->Spanel[3]);
    EXPECT_EQ(console->Spanel[4]->height(), PntPanelHeight(2));
    EXPECT_EQ(console->Spanel[3]->height(), PntPanelHeight(1));

    PntFunctions[1].kind = pkPolarCurve;
    // Pr was compiled while P was a plain point. It is compiled again after the kind changes,
    // before the refresh.
    ASSERT_TRUE(CompileFormulaText(PntFunctions[1].Pr, 1));
    SetPntRowColors();
    EXPECT_EQ(rows->PntLIst[1].Letter->parentWidget(), console->Spanel[3]);
    EXPECT_EQ(rows->PntLIst[1].YImage->parentWidget(), console->Spanel[3]);
    EXPECT_TRUE(Shown(rows->PntLIst[1].YImage));
    // P keeps order 2 in the move, which is lower than R's 3, so P is placed above R.
    EXPECT_EQ(rows->PntLIst[1].YImage->y(), PntRowTop(1)); // order 2 comes before R's 3
    EXPECT_EQ(rows->PntLIst[3].YImage->y(), PntRowTop(2));
    EXPECT_EQ(rows->PntLIst[2].YImage->y(), PntRowTop(1));
    EXPECT_EQ(console->Spanel[4]->height(), PntPanelHeight(1));
    EXPECT_EQ(console->Spanel[3]->height(), PntPanelHeight(2));
    EXPECT_EQ(PanelState.PointRows.order[1], 2);
    // The console's own row-top function must agree with the fixture's helper for the same
    // position.
    EXPECT_EQ(MainConsole().PointRowTop(1), PntRowTop(1));
}

// Twenty points leave slots free and Plot mode stays. The twenty-first disables both add buttons
// and resets Plot mode to Normal, unless the point editor is open.
TEST_F(ObjectRowsTest, TwentyOnePointsDisableThePlotAndCurveButtons) {
    QToolButton* plot = console->AddButton[4];
    QToolButton* curve = console->AddButton[3];
    for (int n = 1; n <= 20; ++n) Pnt(n, pkPoint, "1", "1", "0", n);
    mode = TGraphMode::Plot;
    ShowPntRows();
    EXPECT_TRUE(plot->isEnabled());
    EXPECT_TRUE(curve->isEnabled());
    EXPECT_EQ(mode, TGraphMode::Plot);
    EXPECT_TRUE(rows->PntLIst[1].Letter->isEnabled());

    Pnt(21, pkCircle, "1", "1", "2", 21);
    ShowPntRows();
    EXPECT_FALSE(plot->isEnabled());
    EXPECT_FALSE(curve->isEnabled());
    EXPECT_EQ(mode, TGraphMode::Normal); // plotting ends with the last free slot

    // With the point dialog open the mode stays.
    mode = TGraphMode::Plot;
    // This hook is replaced only for this test; TearDown restores the saved editors.
    RowEditors().PointPropertyOpen = [] { return true; };
    ShowPntRows();
    EXPECT_EQ(mode, TGraphMode::Plot);
}

TEST_F(ObjectRowsTest, TheThirtiethFigureDisablesTheSegmentButton) {
    // Three points give the figures vertices to refer to. SpanelVisible[8] makes the figure panel
    // show.
    for (int n = 1; n <= 3; ++n) Pnt(n, pkPoint, "1", "1", "0", n);
    PanelState.SpanelVisible[8] = true;
    // The type cycles through 1 + i % 13: i = 1 gives 2, and i = 13 gives 1.
    for (int i = 1; i <= 29; ++i) Seg(1 + i % 13, {1, 2, 3});
    ShowSegRows();
    QToolButton* segment = console->AddButton[8];
    EXPECT_TRUE(segment->isEnabled());
    EXPECT_TRUE(connectTool);
    EXPECT_EQ(rows->SegList[29].YImage->y(), SegRowTop(29));
    // Figure thirty disables both the add button and the connect tool, through
    // SetConnectToolEnabled(false).
    Seg(7, {1, 2, 3});
    ShowSegRows();
    EXPECT_FALSE(segment->isEnabled());
    EXPECT_FALSE(connectTool);
    EXPECT_TRUE(Shown(rows->SegList[30].YImage));

    // A hidden figure row closes up and an invisible figure's button is down.
    rows->SegDataVisible[2] = false;
    SegmentItems.Data[3].visible = false;
    ShowSegRows();
    EXPECT_FALSE(Shown(rows->SegList[2].YImage));
    EXPECT_EQ(rows->SegList[3].YImage->y(), SegRowTop(2));
    EXPECT_TRUE(rows->SegList[3].Letter->isChecked());
    // The panel is sized for 29 rows: 30 figures with one row hidden.
    EXPECT_EQ(console->Spanel[8]->height(), SegPanelHeight(29));
}

// Toggling visibility with a name button repaints the graph once per click. It adds no undo
// snapshot and leaves the project unmodified.
TEST_F(ObjectRowsTest, ANameButtonRedrawsOnceAndPushesNoUndo) {
    Yfx(1, "x", 1);
    Pnt(1, pkPoint, "1", "2", "0", 1);
    ShowYfxRows();
    SetPntRowColors();
    int repaints = 0;
    GraphAreaForm().Repaint = [&] { ++repaints; };
    // BackUpData.lastpt is the undo store's count. If it is unchanged after the clicks, no
    // snapshot was pushed.
    const int snapshots = BackUpData.lastpt;
    ProjectModified = false;

    rows->YfxList[1].Letter->click();
    EXPECT_FALSE(YfxFunctions[1].visible);
    EXPECT_TRUE(rows->YfxList[1].Letter->isChecked());
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(BackUpData.lastpt, snapshots);
    EXPECT_FALSE(ProjectModified);

    rows->PntLIst[1].Letter->click();
    EXPECT_FALSE(PntFunctions[1].visible);
    rows->PntLIst[1].Letter->click();
    EXPECT_TRUE(PntFunctions[1].visible);
    EXPECT_FALSE(rows->PntLIst[1].Letter->isChecked());
    // One click on the function button and two on the point button give three repaints in all.
    EXPECT_EQ(repaints, 3);
    EXPECT_EQ(BackUpData.lastpt, snapshots);
    EXPECT_FALSE(ProjectModified);
}

TEST_F(ObjectRowsTest, PicturesAndAddButtonsOpenTheEditors) {
    Yfx(1, "x", 1);
    Cfn(1, "x^2+y^2=1", QChar('B'), 1);
    Usr(1, "x", 1);
    Pnt(1, pkPoint, "1", "2", "0", 1);
    ShowYfxRows();
    ShowCfnRows();
    ShowUsrRows();
    SetPntRowColors();
    Seg(1, {1, 22});
    ShowSegRows();

    // Sends a left press and a release at (5, 5) straight to the widget. No event loop or window
    // on screen is needed.
    auto click = [](QWidget* w) {
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    };
    click(rows->YfxList[1].YImage);
    click(rows->CfnLIst[1].YImage);
    click(rows->UsrList[1].YImage);
    click(rows->PntLIst[1].YImage);
    click(rows->SegList[1].YImage);
    // A figure click changes the mode to 4 before its editor opens, and to 5 after.
    EXPECT_EQ(calls, (std::vector<std::string>{"function 1", "relation 1", "user 1", "point 1 3",
                                                "mode 4", "segment 1 4", "mode 5"}));

    // The end of a row drag (left button still held) opens nothing.
    calls.clear();
    SetKeyDown(vk::LButton, true);
    rows->YfxList[1].YImage->Click();
    SetKeyDown(vk::LButton, false);
    EXPECT_TRUE(calls.empty());

    // In Normal mode each add button opens the editor on the next free slot: slot 2 for the kinds
    // that already have slot 1 filled, and slot 5 for points, from the NextPoint hook. Button 4
    // toggles plotting: mode 7, then back to 0.
    mode = TGraphMode::Normal;
    console->AddButton[1]->click();
    console->AddButton[2]->click();
    console->AddButton[3]->click();
    console->AddButton[6]->click();
    console->AddButton[7]->click();
    console->AddButton[4]->click(); // down: plotting
    console->AddButton[4]->click(); // up
    EXPECT_EQ(calls,
              (std::vector<std::string>{"function 2", "relation 2", "point 5 2", "user 2",
                                        "mode 0", "notes 0", "mode 7", "mode 0"}));

    // The figure button adds an empty figure and opens it while picking; again it ends picking.
    calls.clear();
    console->AddButton[8]->click();
    // One figure already existed, so the new empty figure becomes number 2.
    EXPECT_EQ(SegmentItems.lastno, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"mode 4", "segment 2 4", "mode 5"}));
    calls.clear();
    console->AddButton[8]->click();
    // A second click while picking only returns the mode to 0; no figure is added or opened.
    EXPECT_EQ(calls, (std::vector<std::string>{"mode 0"}));
}

// Fills every row kind: hidden functions, colours, relations with both bound characters, gaps in
// slot numbers, each point kind, and several figure types. The grabbed panel picture is saved next
// to the test binary.
TEST_F(ObjectRowsTest, APanelWithEveryKindOfRow) {
    Yfx(1, "sin(x)", 1);
    Yfx(2, "x^2/2-1", 2);
    YfxFunctions[2].Colorno = 0xC00000;
    YfxFunctions[2].visible = false;
    Yfx(4, "sqrt(x+4)", 3);
    YfxFunctions[4].Colorno = 0x00A000;
    Cfn(1, "x^2+y^2<4", QChar('X'), 1);
    Cfn(2, "y=x", QChar('B'), 2);
    CfnFunctions[2].Colorno = 0x0000FF;
    Usr(1, "x*y+1", 1);
    Usr(3, "x^3", 2);
    Pnt(1, pkPoint, "1", "2", "0", 1);
    Pnt(2, pkCircle, "0", "0", "3", 2);
    PntFunctions[2].RcolorNo = 0x0080FF;
    Pnt(3, pkHorizontalLines, "0", "1", "0", 3);
    Pnt(12, pkPolarCurve, "0", "0", "2cos(t)", 4);
    PntFunctions[12].RcolorNo = 0xFF00FF;
    Pnt(13, pkParametricCurve, "cos(t)", "sin(2t)", "0", 5);
    PanelState.SpanelVisible[8] = true;
    Seg(1, {1, 2});
    Seg(5, {1, 3});
    Seg(7, {1, 2, 3});
    SegmentItems.Data[3].PtnNo = 6;
    Seg(8, {1, 2, 3});
    Seg(10, {2, 1, 3});
    // This figure's vertices name point slots that hold no point.
    Seg(3, {22, 250});
    ShowYfxRows();
    ShowCfnRows();
    ShowUsrRows();
    SetPntRowColors();
    ShowSegRows();

    EXPECT_TRUE(rows->YfxList[2].Letter->isChecked());
    // Spanel 1 to 8 all show, so every kind of row is present in the grabbed picture.
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(console->Spanel[i]->isVisible()) << i;
    // grab() renders the scroll content offscreen, so the saved picture needs no window on screen.
    const QImage picture = console->ScrollContent->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QStringLiteral("object_rows_panel.png"))));
}

} // namespace
