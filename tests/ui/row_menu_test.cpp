/*
 * Checks the row context menu and the row helpers it calls against the document's global tables:
 * which items each row kind shows, deletion with its optional warning and undo step, clearing
 * after-images, hiding rows, and colour setting by type. Every menu action works on the row last
 * given to Prepare, so each case calls Prepare before triggering an item. The first tests run on
 * StoreFixture and count undo steps through BackUpData.lastpt. The later ones run on a real data
 * panel, where the row-editor hooks are swapped for recorders that note which editor was opened.
 */
#include "app/module_order.h"
#include "data_panel_fixture.h"
#include "datapanel/main_console.h"
#include "datapanel/object_rows.h"
#include "datapanel/row_image.h"
#include "datapanel/row_menu.h"
#include "datapanel/version_form.h"
#include "document/object_edits.h"
#include "document/store_routines.h"
#include "engine/compile_entry.h"
#include "engine/relation_compiler.h"
#include "graphwindow/graph_area_form.h"
#include "links/row_editors.h"
#include "platform/settings_store.h"
#include "store_fixture.h"
#include "tests/support/notice_log.h"
#include "tests/support/scripted_messages.h"

#include <QAction>

#include <memory>
#include <string>
#include <vector>

namespace {

using RowMenu = StoreFixture;

// The slot of an ordinary point, kept apart from OriginPoint.
constexpr int A = 8;

// Builds a visible polyline whose vertices fill vertex from index 1, so Figure({1, 2}) sets
// vertex[1] = 1 and vertex[2] = 2.
Tsegment Figure(std::initializer_list<int> vertices) {
    Tsegment s;
    s.SegType = stPolyline;
    s.visible = true;
    s.PtnNo = 1; // as the reader completes it
    int k = 0;
    for (int v : vertices) s.vertex[++k] = static_cast<std::uint8_t>(v);
    return s;
}

// Prepare calls SortParamRows once per call, shows Erase for the origin point but disabled, drops
// Clear for user-function rows, and leaves parameter rows only the hide item.
TEST_F(RowMenu, ItemsFitTheRow) {
    int sorders = 0;
    TRowMenu menu;
    menu.SortParamRows = [&] { ++sorders; };
    struct Case {
        TRowKind kind;
        int slot;
        bool edit, erase, eraseEnabled, clear;
    };
    const Case cases[] = {
        {TRowKind::Yfx, 3, true, true, true, true},
        {TRowKind::Point, 1, true, true, true, true},
        {TRowKind::Point, OriginPoint, true, true, false, true},
        {TRowKind::Usr, 2, true, true, true, false},
        {TRowKind::Param, 1, false, false, false, false},
        {TRowKind::Seg, 1, true, true, true, true},
    };
    for (const Case& c : cases) {
        menu.Prepare(c.kind, c.slot);
        const std::string what = std::to_string(int(c.kind)) + "/" + std::to_string(c.slot);
        EXPECT_EQ(menu.nedit->isVisible(), c.edit) << what;
        EXPECT_EQ(menu.nErase->isVisible(), c.erase) << what;
        if (c.erase) {
            EXPECT_EQ(menu.nErase->isEnabled(), c.eraseEnabled) << what;
        }
        EXPECT_EQ(menu.nClear->isVisible(), c.clear) << what;
        EXPECT_TRUE(menu.nHideData->isVisible()) << what;
    }
    // One SortParamRows call per Prepare: six cases, six calls.
    EXPECT_EQ(sorders, int(std::size(cases)));
    EXPECT_EQ(menu.nedit->text(), QStringLiteral("編集(&E)"));
    EXPECT_EQ(menu.nHideData->text(), QStringLiteral("データ非表示"));
}

// ShowProperty decides whether Erase first shows a warning with OK and Cancel; Cancel leaves the
// equation, the row order, the undo list and the modified flag as they were.
TEST_F(RowMenu, DeleteAsksOnlyWhenShowPropertyIsOn) {
    struct Case {
        const char* what;
        bool showProperty;
        int answer;
        bool asked, deleted;
    };
    const Case cases[] = {
        {"no question", false, mrCancel, false, true},
        {"asked, OK", true, mrOk, true, true},
        {"asked, Cancel", true, mrCancel, true, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a stored y-function with an empty undo list and no modification,
        // so lastpt is exactly 1 after a deletion and 0 otherwise.
        PutYfx(2, "x^2");
        ClearUndo();
        ProjectModified = false;
        ShowProperty = c.showProperty;
        ScriptedMessages answers(c.answer);
        TRowMenu menu;
        menu.Prepare(TRowKind::Yfx, 2);
        menu.nErase->trigger();
        EXPECT_EQ(answers.shown.size(), c.asked ? 1 : 0) << c.what;
        if (c.asked) {
            EXPECT_EQ(answers.shown[0], QStringLiteral("削除しますよ")) << c.what;
            EXPECT_EQ(answers.types[0], TMsgDlgType::mtWarning) << c.what;
            EXPECT_EQ(answers.buttons[0], TMsgDlgButtons(mbOK | mbCancel)) << c.what;
        }
        EXPECT_EQ(YfxFunctions[2].equation.TextType.isEmpty(), c.deleted) << c.what;
        EXPECT_EQ(PanelState.YfxRows.order[2] == 0, c.deleted) << c.what;
        EXPECT_EQ(BackUpData.lastpt, c.deleted ? 1 : 0) << c.what;
        EXPECT_EQ(ProjectModified, c.deleted) << c.what;
    }
    // ShowProperty is a global, so it is reset for the tests that follow.
    ShowProperty = false;
}

// Deleting the origin point leaves its kind in place and records no undo step, so three deletions
// give lastpt 3.
TEST_F(RowMenu, DeleteReachesEveryKindButTheOrigin) {
    PutCfn(1, "y=x");
    UserFunctions[3] = Compiled("x+1", -3);
    PanelState.UserRows.order[3] = 1;
    PutPnt(A, Pnt(A, pkPoint, "1", "1"));
    const TPointFunction origin = PntFunctions[OriginPoint];
    DeleteRowObject(TRowKind::Cfn, 1);
    DeleteRowObject(TRowKind::Usr, 3);
    DeleteRowObject(TRowKind::Point, A);
    DeleteRowObject(TRowKind::Point, OriginPoint);
    EXPECT_TRUE(CfnFunctions[1].equationO.TextType.isEmpty());
    EXPECT_TRUE(UserFunctions[3].TextType.isEmpty());
    EXPECT_EQ(PntFunctions[A].kind, pkEmpty);
    EXPECT_EQ(PntFunctions[OriginPoint].kind, origin.kind);
    EXPECT_EQ(BackUpData.lastpt, 3);
}

// Deleting figure 1 of two shifts figure 2 into slot 1, sends one figure notice and one redraw,
// and records one undo step; Undo must restore every field DocumentFields compares.
TEST_F(RowMenu, AFiguresDeletionCanBeUndone) {
    PutPnt(1, Pnt(1, pkPoint, "1", "1"));
    PutPnt(2, Pnt(2, pkPoint, "2", "1"));
    SegmentItems.Data[1] = Figure({1, 2});
    SegmentItems.Data[2] = Figure({2, OriginPoint});
    SegmentItems.lastno = 2;
    const NoticeLog log;
    const QStringList before = DocumentFields();
    TRowMenu menu;
    menu.Prepare(TRowKind::Seg, 1);
    menu.nErase->trigger();
    // A hard stop, since the next line reads Data[1] as the figure that moved down.
    ASSERT_EQ(SegmentItems.lastno, 1);
    EXPECT_EQ(SegmentItems.Data[1].vertex[2], OriginPoint) << "the later figure moved down";
    EXPECT_EQ(log.Objects(TRowKind::Seg), 1);
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(ProjectModified);
    EXPECT_TRUE(IsFiguresChanged());
    ASSERT_EQ(BackUpData.lastpt, 1);
    Undo();
    ExpectSameFields(DocumentFields(), before);
}

// For each kind, a fresh after-image buffer holds one entry whose four lists are Green at slot 1;
// Clear sets only the prepared kind's list to None, and for a point also empties the scale's
// stored point value.
TEST_F(RowMenu, ClearingAfterImagesTakesOnlyTheRowsObject) {
    PutYfx(1, "x");
    PutCfn(1, "y=x");
    PutPnt(1, Pnt(1, pkPoint, "1", "1"));
    SegmentItems.Data[1] = Figure({1, OriginPoint});
    SegmentItems.lastno = 1;
    auto segColour = [] { return Newest().Slist[1]; };
    for (TRowKind kind : {TRowKind::Yfx, TRowKind::Cfn, TRowKind::Point, TRowKind::Seg}) {
        // The buffer is rebuilt per kind so an earlier clear cannot make a later list read None.
        Bpnt.Init();
        TBpntLists lists = EmptyBpntLists();
        lists.ylist[1] = lists.Clist[1] = lists.Plist[1] = lists.Slist[1] = Green;
        TPntValue pnt{};
        pnt[1].kind = pkPoint;
        pnt[1].PAImage = true;
        Bpnt.AddItem(pnt, lists, Parameters);
        MainScale->BPntValue[1].kind = pkPoint;
        ClearChangeFlags();
        redraws = 0;
        TRowMenu menu;
        menu.Prepare(kind, 1);
        menu.nClear->trigger();
        const TBpntLists l = Newest();
        EXPECT_EQ(l.ylist[1] == None, kind == TRowKind::Yfx);
        EXPECT_EQ(l.Clist[1] == None, kind == TRowKind::Cfn);
        EXPECT_EQ(l.Plist[1] == None, kind == TRowKind::Point);
        EXPECT_EQ(segColour() == None, kind == TRowKind::Seg);
        EXPECT_EQ(MainScale->BPntValue[1].kind == pkEmpty, kind == TRowKind::Point);
        EXPECT_TRUE(IsAfterImageChanged());
        EXPECT_EQ(redraws, 1);
    }
    // Four clears and still no undo step.
    EXPECT_TRUE(BackUpData.empty()) << "clearing after-images is no edit of the document";
}

// Hiding clears DataVisible and sends one notice per kind but keeps the equation and its order;
// hiding figure row 3, which holds no figure, still sends its notice, for two in all.
TEST_F(RowMenu, HidingARowKeepsItsObject) {
    PutYfx(4, "x");
    const NoticeLog log;
    TRowMenu menu;
    menu.Prepare(TRowKind::Yfx, 4);
    menu.nHideData->trigger();
    EXPECT_FALSE(PanelState.YfxRows.DataVisible[4]);
    EXPECT_EQ(log.Objects(TRowKind::Yfx), 1);
    EXPECT_EQ(YfxFunctions[4].equation.TextType, QStringLiteral("x"));
    EXPECT_EQ(PanelState.YfxRows.order[4], 1);
    menu.Prepare(TRowKind::Seg, 3);
    menu.nHideData->trigger();
    EXPECT_EQ(log.Objects(TRowKind::Seg), 1);
    EXPECT_EQ(log.notices.size(), 2u);
    EXPECT_TRUE(BackUpData.empty());
}

// The type selects the field: for a y-function 0 and 1 both write Colorno; for a point 0, 1 and 2
// write PColorNo, RcolorNo and DcolorNo; for a figure 1 and 2 write Colorno and DcolorNo.
TEST_F(RowMenu, SetObjectColorPicksTheColourByType) {
    PutYfx(1, "x");
    PutPnt(1, Pnt(1, pkPoint, "1", "1"));
    SegmentItems.Data[1] = Figure({1, OriginPoint});
    SegmentItems.lastno = 1;
    const NoticeLog log;
    const auto refreshed = [&log] {
        std::vector<TRowKind> kinds;
        for (const TDocumentNotice& n : log.notices)
            if (n.change == TDocumentChange::Objects) kinds.push_back(n.kind);
        return kinds;
    };
    struct Case {
        TRowKind kind;
        int type;
        std::int32_t* field;
    };
    const Case cases[] = {
        {TRowKind::Yfx, 0, &YfxFunctions[1].Colorno},
        {TRowKind::Yfx, 1, &YfxFunctions[1].Colorno},
        {TRowKind::Point, 0, &PntFunctions[1].PColorNo},
        {TRowKind::Point, 1, &PntFunctions[1].RcolorNo},
        {TRowKind::Point, 2, &PntFunctions[1].DcolorNo},
        {TRowKind::Seg, 1, &SegmentItems.Data[1].Colorno},
        {TRowKind::Seg, 2, &SegmentItems.Data[1].DcolorNo},
    };
    // Starting at 0x100 and adding one per case makes every written colour distinct, 0x101 to
    // 0x107.
    std::int32_t colour = 0x100;
    for (const Case& c : cases) {
        ++colour;
        SetObjectColor(c.kind, 1, colour, c.type);
        EXPECT_EQ(*c.field, colour) << int(c.kind) << " type " << c.type;
    }
    // Only type-0 writes send a notice, so the seven writes give just one y-function and one point
    // refresh.
    EXPECT_EQ(refreshed(), (std::vector<TRowKind>{TRowKind::Yfx, TRowKind::Point}))
        << "the label follows colour 0";

    const std::int32_t yfx = YfxFunctions[1].Colorno;
    // Types 2, 3 and -1 have no field for a y-function: the colour stays and no notice is added.
    SetObjectColor(TRowKind::Yfx, 1, 0x5, 2);
    SetObjectColor(TRowKind::Yfx, 1, 0x5, 3);
    SetObjectColor(TRowKind::Yfx, 1, 0x5, -1);
    EXPECT_EQ(YfxFunctions[1].Colorno, yfx);
    EXPECT_EQ(log.notices.size(), 2u);
}

} // namespace

namespace {

// The menu on the rows of a real data panel.
class RowMenuOnPanel : public DataPanelFixture {
protected:
    // Saves the editor hooks and swaps two of them for recorders, so a test can read which row's
    // editor opened, as "y3" or "P" followed by the point slot.
    void SetUp() override {
        DataPanelFixture::SetUp();
        saved = RowEditors();
        RowEditors().OpenFunctionProperty = [this](int n) { opened.push_back('y' + std::to_string(n)); };
        RowEditors().OpenPointProperty = [this](int n, int, bool) {
            opened.push_back('P' + std::to_string(n));
        };
    }
    // Puts the real hooks back so other tests open real editors.
    void TearDown() override {
        RowEditors() = saved;
        DataPanelFixture::TearDown();
    }

    TRowEditors saved;
    std::vector<std::string> opened;
};

// A right click on a row image opens the menu prepared for that row; Erase is disabled only on the
// origin, whose editor is recorded as "P22".
TEST_F(RowMenuOnPanel, ARightClickOnARowOpensTheMenuForThatRow) {
    TRowMenu& menu = *console->PmData;
    struct Case {
        TRowImage* image;
        TRowKind kind;
        int slot;
        const char* editor;
    };
    const Case cases[] = {
        {ObjectRows->YfxList[3].YImage, TRowKind::Yfx, 3, "y3"},
        {ObjectRows->PntLIst[OriginPoint].YImage, TRowKind::Point, OriginPoint, "P22"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.image->contextMenuPolicy(), Qt::CustomContextMenu);
        emit c.image->customContextMenuRequested(QPoint(2, 2));
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(menu.Kind, c.kind);
        EXPECT_EQ(menu.Slot, c.slot);
        EXPECT_EQ(menu.nErase->isEnabled(), c.slot != OriginPoint);
        menu.hide();
        menu.nedit->trigger();
        EXPECT_EQ(opened.back(), c.editor);
    }
}

// Storing a compiled point makes it the graph's lastpoint1; storing DefaultPoint in the same slot
// empties it but leaves lastpoint1 at 5.
TEST_F(RowMenuOnPanel, PlottingContinuesFromThePointStoredLast) {
    TPointFunction p = DefaultPoint;
    p.kind = pkPoint;
    p.px.TextType = p.Py.TextType = QStringLiteral("1");
    ASSERT_TRUE(CompileFormulaText(p.px, 5));
    ASSERT_TRUE(CompileFormulaText(p.Py, 5));
    SetPntData(5, p);
    EXPECT_EQ(graph->Pick().lastpoint1, 5);
    SetPntData(5, DefaultPoint); // a deletion leaves it
    EXPECT_EQ(graph->Pick().lastpoint1, 5);
    EXPECT_EQ(PntFunctions[5].kind, pkEmpty);
}

// Point B can be dragged and is bound by its letter to an equation; storing the equation x=1
// rewrites B's x text to about 1, keeps y at 0, and moves the drawn point there too, within 0.05.
TEST_F(RowMenuOnPanel, ABoundPointIsWrittenOntoItsNewRelation) {
    constexpr int B = 9;
    TPointFunction p = DefaultPoint;
    p.kind = pkPoint;
    p.canDrag = true;
    p.visible = true;
    p.px.TextType = p.Py.TextType = QStringLiteral("0");
    ASSERT_TRUE(CompileFormulaText(p.px, B));
    ASSERT_TRUE(CompileFormulaText(p.Py, B));
    // Builds the pV text from px and Py, which is then compiled before the point is stored.
    SyncPointFunctionText(p, true);
    ASSERT_TRUE(CompileFormulaText(p.pV, B));
    SetPntData(B, p);
    ASSERT_EQ(MainScale->Pntvalue[B].kind, pkPoint);

    TEquationFunction c = DefaultEquation;
    c.LocusPointchar = PointLetters[B];
    c.visible = true;
    c.equationO.TextType = QStringLiteral("x=1");
    ASSERT_TRUE(CompileFormulaText(c.equationO, 0));
    ASSERT_TRUE(CompileEquation(c));
    SetCfnData(1, c);
    EXPECT_NEAR(double(PntFunctions[B].px.TextType.trimmed().toDouble()), 1.0, 0.05);
    EXPECT_EQ(PntFunctions[B].Py.TextType.trimmed().toDouble(), 0.0);
    EXPECT_NEAR(double(MainScale->Pntvalue[B].pxv), 1.0, 0.05) << "redrawn where it was written";
}

} // namespace
