/*
 * Tests how panel rows keep their places and how the store routines put a function, relation, user
 * function or point into the document. The row-order cases edit a bare TRowListState and compare
 * the places of its first rows. The StoreRoutines cases run on StoreFixture, which counts redraws
 * and starts from a loaded-looking document with an empty undo store and after-image history. They
 * check that one store takes one undo snapshot and one redraw, and which after-image colours
 * survive in the newest Bpnt snapshot: Green is kept and None is dropped. They also check which
 * dependants are marked in ChangedNames or compiled again, and that angle-mode changes only mark
 * tokens.
 */
#include "document/row_order.h"
#include "document/store_routines.h"
#include "engine/dependency_queries.h"
#include "engine/token_table.h"
#include "store_fixture.h"
#include "tests/support/notice_log.h"

#include <limits>
#include <vector>

namespace {

// Used as slot numbers for PntFunctions, for Pnt and for the bound argument of Cfn.
constexpr int A = 8, B = 9; // point slots of the letters A and B

// Reads order[1..count] so a test can compare the places of the first rows in one vector; a 0 is a
// row that holds no place, as NextOrder in the fixture counts only nonzero entries.
template <int Rows> std::vector<int> Orders(const TRowListState<Rows>& rows, int count) {
    std::vector<int> o;
    for (int i = 1; i <= count; ++i) o.push_back(rows.order[i]);
    return o;
}

TEST(RowOrder, AppendRemoveAndMove) {
    struct Case {
        const char* what;
        void (*edit)(TRowListState<MaxYfx>&);
        // Row 7 holds place 0 before each edit, so it stands for a free row.
        std::vector<int> expected; // orders of rows 1..7, rows 1..6 starting at 1..6
    };
    // In "move 4 up onto 2", row 4 takes place 2 and rows 2 and 3 shift to 3 and 4, giving
    // {1,3,4,2,5,6,0}. In "append after a removal", removing row 1 moves rows 2..6 to 1..5, and
    // appending row 1 then gives it place 6.
    const Case cases[] = {
        {"move 4 up onto 2", [](auto& r) { MoveInOrder(r, 4, 2); }, {1, 3, 4, 2, 5, 6, 0}},
        {"move 4 down onto 6", [](auto& r) { MoveInOrder(r, 4, 6); }, {1, 2, 3, 6, 4, 5, 0}},
        {"move onto itself", [](auto& r) { MoveInOrder(r, 4, 4); }, {1, 2, 3, 4, 5, 6, 0}},
        {"move onto a free row", [](auto& r) { MoveInOrder(r, 4, 7); }, {1, 2, 3, 4, 5, 6, 0}},
        {"remove closes the gap", [](auto& r) { RemoveFromOrder(r, 3); }, {1, 2, 0, 3, 4, 5, 0}},
        {"remove a free row", [](auto& r) { RemoveFromOrder(r, 7); }, {1, 2, 3, 4, 5, 6, 0}},
        {"append a free row", [](auto& r) { AppendToOrder(r, 7); }, {1, 2, 3, 4, 5, 6, 7}},
        {"append a placed row", [](auto& r) { AppendToOrder(r, 2); }, {1, 2, 3, 4, 5, 6, 0}},
        {"append after a removal",
         [](auto& r) {
             RemoveFromOrder(r, 1);
             AppendToOrder(r, 1);
         },
         {6, 1, 2, 3, 4, 5, 0}},
    };
    // Each case starts again from rows 1..6 at places 1..6 and row 7 free, so no case sees the
    // edits of another.
    for (const Case& c : cases) {
        TRowListState<MaxYfx> rows{};
        for (int i = 1; i <= 6; ++i) rows.order[i] = i;
        c.edit(rows);
        EXPECT_EQ(Orders(rows, 7), c.expected) << c.what;
    }
}

// Places are handed out in the order of the calls, not of the slots: slot 20 takes 1 although it
// is the highest slot.
TEST(RowOrder, AppendTakesTheNextPlaceWhateverTheSlot) {
    TRowListState<MaxYfx> rows{};
    AppendToOrder(rows, 20);
    AppendToOrder(rows, 3);
    AppendToOrder(rows, 11);
    EXPECT_EQ(rows.order[20], 1);
    EXPECT_EQ(rows.order[3], 2);
    EXPECT_EQ(rows.order[11], 3);
}

using StoreRoutines = StoreFixture;

// Each store runs on a document already holding y1 = x^2 and point 1, so the deletion case removes
// a placed point.
TEST_F(StoreRoutines, OneStoreIsOneSnapshotOneRedrawAndOneUndo) {
    PutYfx(1, "x^2");
    PutPnt(1, Pnt(1, pkPoint, "1", "2"));
    struct Case {
        const char* what;
        void (*store)();
    };
    const Case cases[] = {
        {"function", [] { SetYfxData(2, Yfx("sin(x)")); }},
        {"relation", [] { SetCfnData(1, Cfn("x^2+y^2=4")); }},
        {"user function", [] { SetUsrData(1, Compiled("x+1", -3)); }},
        {"point", [] { SetPntData(2, Pnt(2, pkCircle, "0", "0", "1")); }},
        {"deletion", [] { SetPntData(1, DefaultPoint); }},
    };
    // Every case starts from the same document, because the Undo at the end of the previous case
    // gives it back.
    for (const Case& c : cases) {
        const QStringList before = DocumentFields();
        // The undo store is emptied and the counters reset just before the store, so lastpt,
        // redraws and ProjectModified show only what this one store did.
        ClearUndo();
        redraws = 0;
        ProjectModified = false;
        c.store();
        EXPECT_EQ(BackUpData.lastpt, 1) << c.what;
        EXPECT_EQ(redraws, 1) << c.what;
        EXPECT_TRUE(ProjectModified) << c.what;
        EXPECT_NE(DocumentFields(), before) << c.what;
        Undo();
        // Compared as sets of fields so that a failure names each field gained or lost, not just a
        // differing list.
        ExpectSameFields(DocumentFields(), before, c.what);
    }
}

// With the mouse down and DragFirst false, the stores count as the later steps of a drag: each one
// still redraws, giving 2, but neither takes a snapshot. TearDown clears both flags.
TEST_F(StoreRoutines, StoresDuringADragTakeNoSnapshot) {
    GraphAreaForm().NowMouseDown = true;
    GraphAreaForm().DragFirst = false;
    SetPntData(1, Pnt(1, pkPoint, "1", "2"));
    SetPntData(1, Pnt(1, pkPoint, "1.5", "2"));
    EXPECT_TRUE(BackUpData.empty());
    EXPECT_EQ(redraws, 2);
}

TEST_F(StoreRoutines, RowsJoinAndLeaveTheOrder) {
    // Rows 1..4 take places 1..4; clearing row 3 closes the gap, so row 4 moves to 3, and the new
    // row 20 then takes place 4.
    for (int n : {1, 2, 3, 4}) PutYfx(n, "x");
    SetYfxData(3, DefaultEquation);
    EXPECT_EQ(Orders(PanelState.YfxRows, 5), (std::vector<int>{1, 2, 0, 3, 0}));
    SetYfxData(20, Yfx("x+1"));
    EXPECT_EQ(PanelState.YfxRows.order[20], 4);
    SetYfxData(1, Yfx("x+2")); // an edit keeps the row's place
    EXPECT_EQ(PanelState.YfxRows.order[1], 1);

    SetCfnData(5, Cfn("y=x"));
    SetUsrData(4, Compiled("x*y", -3));
    SetPntData(7, Pnt(7, pkPoint, "1", "1"));
    EXPECT_EQ(PanelState.CfnRows.order[5], 1);
    EXPECT_EQ(PanelState.UserRows.order[4], 1);
    // The origin point already holds place 1 in the fixture, so the first stored point gets 2.
    EXPECT_EQ(PanelState.PointRows.order[7], 2) << "after the origin";
    SetCfnData(5, DefaultEquation);
    SetUsrData(4, BlankFunction);
    SetPntData(7, DefaultPoint);
    EXPECT_EQ(PanelState.CfnRows.order[5], 0);
    EXPECT_EQ(PanelState.UserRows.order[4], 0);
    EXPECT_EQ(PanelState.PointRows.order[7], 0);
}

// The stored point gets the caption of slot A, while the caller's p still holds the caption of
// DefaultPoint.
TEST_F(StoreRoutines, TheCallersRecordIsNotChanged) {
    TPointFunction p = DefaultPoint;
    SetPntData(A, p);
    EXPECT_EQ(PntFunctions[A].Caption, QString(PointLetters[A]));
    EXPECT_EQ(p.Caption, DefaultPoint.Caption);
}

// y2, C2 and point 1 all name y1, and y3 names nothing. RecordEverything makes every slot Green in
// the newest snapshot, so a None there marks an after-image dropped by the store.
TEST_F(StoreRoutines, AFunctionsAfterImagesGoOnlyWithItsText) {
    PutYfx(1, "x^2");
    PutYfx(2, "y1(x)+1");
    PutYfx(3, "x");
    PutCfn(2, "y=y1(x)");
    PutPnt(1, Pnt(1, pkPoint, "1", "y1(1)"));
    RecordEverything();

    SetYfxData(1, Yfx("x^2", 0x0000FF)); // colour only
    TBpntLists l = Newest();
    EXPECT_EQ(l.ylist[1], Green);
    EXPECT_EQ(l.ylist[2], Green);

    // Emptying C2's compiled code lets the check below see that the store compiled C2 again.
    // Clearing the changed sets leaves only the marks made by this store.
    CfnFunctions[2].equationP.ExecType.clear();
    ClearChangedSets();
    SetYfxData(1, Yfx("x^3"));
    l = Newest();
    EXPECT_EQ(l.ylist[1], None);
    EXPECT_EQ(l.ylist[2], None) << "y2 uses y1";
    EXPECT_EQ(l.Clist[2], None) << "C2 uses y1";
    EXPECT_EQ(l.Plist[1], None) << "P uses y1";
    EXPECT_EQ(l.ylist[3], Green);
    EXPECT_FALSE(CfnFunctions[2].equationP.ExecType.empty()) << "C2 compiled again";
    EXPECT_TRUE(ChangedNames[CurveTokenCodes[2]]);
    EXPECT_TRUE(ChangedNames[YFunctionTokenCodes[1]]);
    EXPECT_TRUE(IsValuesChanged());
}

TEST_F(StoreRoutines, AUserFunctionsTextDropsTheAfterImagesOfItsUsers) {
    // User function slot 1 is set directly, so y1 = f(x) depends on it and y2 = x does not.
    UserFunctions[1] = Compiled("x^2", -3);
    PutYfx(1, "f(x)");
    PutYfx(2, "x");
    RecordEverything();
    // Storing the same text keeps y1's after-image; only a new text (x^3) drops it, and y2 stays
    // Green.
    SetUsrData(1, Compiled("x^2", -3));
    EXPECT_EQ(Newest().ylist[1], Green);
    SetUsrData(1, Compiled("x^3", -3));
    EXPECT_EQ(Newest().ylist[1], None);
    EXPECT_EQ(Newest().ylist[2], Green);
    EXPECT_TRUE(ChangedNames[UserFunctionTokenCodes[1]]);
}

TEST_F(StoreRoutines, ARelationsAfterImagesGoWithItsTypedTextOrItsPoint) {
    struct Case {
        const char* what;
        const char* oldText;
        TEquationFunction (*rec)();
        bool keeps;
    };
    const Case cases[] = {
        {"colour only", "y=x",
         [] {
             TEquationFunction e = CfnFunctions[1];
             e.Colorno = 0x0000FF;
             return e;
         },
         true},
        {"new text", "y=x", [] { return Cfn("y=x+1"); }, false},
        {"bound to a point", "y=x", [] { return Cfn("y=x", A); }, false},
        // C4 is empty: both records reference nothing, so the compiler leaves `equation` blank
        // in each, and only the typed text tells them apart.
        {"new text, broken reference", "y=C4", [] { return Cfn("y=C4+1"); }, false},
    };
    for (const Case& c : cases) {
        // C1 is put back and Bpnt emptied each time, so the newest snapshot is the all-Green one
        // recorded here. Only C1 may lose its colour, while C2 and y1 keep Green in every case.
        // Binding C1 to point A drops its after-image even though the text is unchanged.
        CfnFunctions[1] = Cfn(c.oldText);
        Bpnt.Init();
        RecordEverything();
        SetCfnData(1, c.rec());
        EXPECT_EQ(Newest().Clist[1] == Green, c.keeps) << c.what;
        EXPECT_EQ(Newest().Clist[2], Green) << c.what;
        EXPECT_EQ(Newest().ylist[1], Green) << c.what;
    }
}

TEST_F(StoreRoutines, ARelationsDependantsAreCompiledAgainAfterWhatTheyName) {
    // C2 names C3, which names C1: C2 takes in C3 only once C3 holds the new C1.
    PutCfn(1, "y=x");
    PutCfn(3, "C1 and x>0");
    PutCfn(2, "C3 and y>0");
    PutCfn(4, "y=x+1 and x>0 and y>0");
    SetCfnData(1, Cfn("y=x+1"));
    // C3's code equals a direct compile of its text with the new C1 written out, and C2's equals
    // C4's, which spells all three parts out.
    EXPECT_EQ(CfnFunctions[3].equation.ExecType, Cfn("y=x+1 and x>0").equation.ExecType);
    EXPECT_EQ(CfnFunctions[2].equation.ExecType, CfnFunctions[4].equation.ExecType);
    // C1..C3 are marked as changed; C4 names none of them and stays unmarked.
    for (int c : {1, 2, 3}) EXPECT_TRUE(ChangedNames[CurveTokenCodes[c]]) << c;
    EXPECT_FALSE(ChangedNames[CurveTokenCodes[4]]);
}

TEST_F(StoreRoutines, ABoundPointFollowsItsRelationOnlyWhenACurveIsFound) {
    // B is made draggable, and its current value is placed at (0, 0) so the search along the bound
    // relation has a start.
    PutPnt(B, Pnt(B, pkPoint, "0", "0", "0", true));
    MainScale->Pntvalue[B].kind = pkPoint;
    MainScale->Pntvalue[B].pxv = 0;
    MainScale->Pntvalue[B].Pyv = 0;
    // Each move of the point shows in its row.
    int rowTexts = 0;
    // Counts only PointText notices, each of which must concern B.
    const TDocumentObserver rows([&](const TDocumentNotice& n) {
        if (n.change != TDocumentChange::PointText) return;
        EXPECT_EQ(n.index, B);
        ++rowTexts;
    });

    SetCfnData(1, Cfn("x=1", B));
    ASSERT_EQ(rowTexts, 1);
    // The draggable point's x text is the number where the search met the line, compiled.
    bool number = false;
    // The tolerance of 0.05 takes up how far the search stops from the line x=1.
    EXPECT_NEAR(PntFunctions[B].px.TextType.toDouble(&number), 1.0, 0.05);
    EXPECT_TRUE(number) << PntFunctions[B].px.TextType.toStdString();
    EXPECT_FALSE(PntFunctions[B].pV.ExecType.empty());
    EXPECT_TRUE(ChangedNames[PointTokenCodes[B]]);

    const TPointFunction kept = PntFunctions[B];
    // No real point satisfies x^2+y^2=-1, so B keeps its text and no notice is sent.
    SetCfnData(1, Cfn("x^2+y^2=-1", B)); // no curve anywhere
    EXPECT_EQ(PntFunctions[B].px.TextType, kept.px.TextType);
    EXPECT_EQ(rowTexts, 1);

    SetCfnData(1, Cfn("x=2")); // bound to nothing
    EXPECT_EQ(PntFunctions[B].px.TextType, kept.px.TextType);
    EXPECT_EQ(rowTexts, 1);
    // Three stores give three snapshots, so the moves of B add none of their own.
    EXPECT_EQ(BackUpData.lastpt, 3) << "the point's move takes no snapshot of its own";
}

TEST_F(StoreRoutines, DeletingAPointTakesItsFiguresAlong) {
    for (int i : {1, 2, 3, A}) PutPnt(i, Pnt(i, pkPoint, "1", "1"));
    auto figure = [](std::initializer_list<int> vertices) {
        Tsegment s;
        s.SegType = stPolyline;
        int k = 0;
        for (int v : vertices) s.vertex[++k] = static_cast<std::uint8_t>(v);
        return s;
    };
    // Every figure holding A goes, including the three-vertex one. Only {1,2} is left, and it
    // moves down to Data[1], so lastno becomes 1.
    SegmentItems.Data[1] = figure({A, 1});
    SegmentItems.Data[2] = figure({1, 2});
    SegmentItems.Data[3] = figure({2, A, 3});
    SegmentItems.Data[4] = figure({3, A});
    SegmentItems.lastno = 4;
    MainScale->Pntvalue[A].kind = pkPoint;
    const NoticeLog log;

    SetPntData(A, DefaultPoint);
    ASSERT_EQ(SegmentItems.lastno, 1);
    EXPECT_EQ(SegmentItems.Data[1].vertex[1], 1);
    EXPECT_EQ(SegmentItems.Data[1].vertex[2], 2);
    EXPECT_EQ(log.Objects(TRowKind::Seg), 1);
    EXPECT_EQ(PntFunctions[A].kind, pkEmpty);
    EXPECT_EQ(PntFunctions[A].Caption, QString(PointLetters[A]));
    EXPECT_EQ(MainScale->Pntvalue[A].kind, pkEmpty);
    EXPECT_EQ(PanelState.PointRows.order[A], 0);
    // Points 1, 2 and 3 were placed after the origin at 2, 3 and 4, and keep those places once A's
    // place 5 is removed.
    EXPECT_EQ(Orders(PanelState.PointRows, 3),
              (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(PanelState.PointRows.order[OriginPoint], 1);
    // The point and its figures go in one snapshot, so a single Undo brings back all four figures
    // and the point.
    EXPECT_EQ(BackUpData.lastpt, 1);
    Undo();
    EXPECT_EQ(SegmentItems.lastno, 4);
    EXPECT_EQ(PntFunctions[A].kind, pkPoint);
}

// Calls PointKeepsAfterImages directly on pairs of records, with no document. The result depends
// on the kind, on canDrag and on which text changed, as the case names say.
TEST(PointAfterImages, KeepOrDrop) {
    auto point = [](std::uint8_t kind, const char* px, const char* py, const char* pr,
                    bool canDrag) {
        TPointFunction p;
        p.kind = kind;
        p.px.TextType = QString::fromUtf8(px);
        p.Py.TextType = QString::fromUtf8(py);
        p.Pr.TextType = QString::fromUtf8(pr);
        p.canDrag = canDrag;
        p.prmChar = u't';
        p.prmD = 0.1L;
        p.prmLowStr.TextType = QStringLiteral("0");
        p.PrmHighStr.TextType = QStringLiteral("1");
        return p;
    };
    struct Case {
        const char* what;
        TPointFunction old, rec;
        bool keeps;
    };
    auto coloured = [&](std::uint8_t kind) {
        TPointFunction p = point(kind, "1", "2", "3", false);
        p.PColorNo = 0xFF;
        return p;
    };
    auto curve = [&](void (*edit)(TPointFunction&)) {
        TPointFunction p = point(pkParametricCurve, "cos(t)", "sin(t)", "0", false);
        edit(p);
        return p;
    };
    const TPointFunction c6 = point(pkParametricCurve, "cos(t)", "sin(t)", "0", false);
    const Case cases[] = {
        {"draggable point moved", point(1, "1", "2", "0", true), point(1, "3", "4", "0", true), true},
        {"fixed point moved", point(1, "1", "2", "0", false), point(1, "3", "2", "0", false), false},
        {"fixed point, colour", point(1, "1", "2", "3", false), coloured(1), true},
        {"fixed point, radius text", point(1, "1", "2", "0", false), point(1, "1", "2", "5", false), true},
        {"fixed circle, radius", point(2, "1", "2", "3", false), point(2, "1", "2", "4", false), false},
        {"draggable circle, radius", point(2, "1", "2", "3", true), point(2, "1", "2", "4", true), true},
        {"fixed horizontal line", point(3, "1", "2", "0", false), point(3, "1", "5", "0", false), false},
        {"vertical line", point(4, "1", "2", "0", false), point(4, "7", "2", "0", false), true},
        {"equation", point(8, "x", "y", "0", false), point(8, "x+1", "y", "0", false), true},
        {"kind changed", point(1, "1", "2", "0", true), point(2, "1", "2", "0", true), false},
        {"curve, colour", c6, curve([](TPointFunction& p) { p.RcolorNo = 0xFF; }), true},
        {"curve, draggable is no excuse", c6,
         curve([](TPointFunction& p) {
             p.canDrag = true;
             p.px.TextType = QStringLiteral("cos(2t)");
         }),
         false},
        {"curve, radius text", c6, curve([](TPointFunction& p) { p.Pr.TextType = "1"; }), false},
        {"curve, upper bound", c6, curve([](TPointFunction& p) { p.PrmHighStr.TextType = "2"; }), false},
        {"curve, lower bound", c6, curve([](TPointFunction& p) { p.prmLowStr.TextType = "-1"; }), false},
        {"curve, step", c6, curve([](TPointFunction& p) { p.prmD = 0.2L; }), false},
        {"curve, parameter", c6, curve([](TPointFunction& p) { p.prmChar = u's'; }), false},
        {"curve, undefined step",
         curve([](TPointFunction& p) { p.prmD = std::numeric_limits<Extended>::quiet_NaN(); }),
         curve([](TPointFunction& p) { p.prmD = std::numeric_limits<Extended>::quiet_NaN(); }),
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(PointKeepsAfterImages(c.old, c.rec), c.keeps) << c.what;
}

TEST_F(StoreRoutines, ADroppedPointLosesItsTracesAndAfterImageColours) {
    PutPnt(1, Pnt(1, pkPoint, "1", "2"));
    // Point 2's x is P.x, so it depends on point 1, while point 3 depends on nothing.
    PutPnt(2, Pnt(2, pkPoint, "P.x", "0"));
    PutPnt(3, Pnt(3, pkPoint, "3", "3"));
    RecordEverything();
    // The current value and the after-image colours of point 1 are set so the test can see the
    // store clearing them.
    MainScale->Pntvalue[1].kind = pkPoint;
    AImgPntColors[1] = AImgPntDColors[1] = Green;

    TPointFunction recoloured = PntFunctions[1];
    recoloured.PColorNo = 0xFF;
    SetPntData(1, recoloured);
    EXPECT_EQ(Newest().Plist[1], Green);
    EXPECT_EQ(AImgPntColors[1], Green);

    // Moving the fixed point drops its after-image and that of its user Q. It empties its current
    // value and sets both after-image colours to None, while point 3 keeps Green.
    SetPntData(1, Pnt(1, pkPoint, "1.5", "2"));
    EXPECT_EQ(Newest().Plist[1], None);
    EXPECT_EQ(Newest().Plist[2], None) << "Q uses P";
    EXPECT_EQ(Newest().Plist[3], Green);
    EXPECT_EQ(MainScale->Pntvalue[1].kind, pkEmpty);
    EXPECT_EQ(AImgPntColors[1], None);
    EXPECT_EQ(AImgPntDColors[1], None);
    EXPECT_TRUE(ChangedNames[PointTokenCodes[1]]);
}

TEST_F(StoreRoutines, AngleModesMarkWhatTheyAffect) {
    // The kinds are set straight into the table, so the circles case can tell a circle (slot 2)
    // and a polar curve (slot 5) from a plain point (slot 6).
    PntFunctions[2].kind = pkCircle;
    PntFunctions[5].kind = pkPolarCurve;
    PntFunctions[6].kind = pkPoint;
    const std::uint8_t k = KakuMode, a = AreaMode, l = LogMode, c = circleMode;
    // Gives a mode value different from v: 1 becomes 2, and any other value becomes 1.
    const auto other = [](std::uint8_t v) { return std::uint8_t(v == 1 ? 2 : 1); };
    struct Case {
        const char* what;
        std::uint8_t kaku, area, log, circle;
        std::vector<char16_t> marked, unmarked;
    };
    const std::vector<Case> cases = {
        {"nothing", k, a, l, c, {}, {tk::sin, tk::arcsin, tk::log, PointTokenCodes[2]}},
        {"angle unit", other(k), a, l, c,
         {tk::sin, tk::cos, tk::tan, tk::arcsin, tk::arccos, tk::arctan, tk::arg, tk::Degree,
          tk::rot, tk::roll},
         {tk::log, tk::sinh}},
        {"angle range", k, other(a), l, c, {tk::arcsin, tk::arccos, tk::arctan, tk::arg},
         {tk::sin, tk::Degree}},
        {"log", k, a, other(l), c, {tk::log}, {tk::sin, tk::arg}},
        {"circles", k, a, l, other(c), {PointTokenCodes[2], PointTokenCodes[5]},
         {PointTokenCodes[6], tk::sin}},
    };
    for (const Case& cs : cases) {
        // Each case first restores the saved modes and clears the flags, so exactly one mode
        // differs from the current one when SetAngleMode runs.
        KakuMode = k, AreaMode = a, LogMode = l, circleMode = c;
        ClearChangeFlags();
        SetAngleMode(cs.kaku, cs.area, cs.log, cs.circle);
        EXPECT_EQ(IsValuesChanged(), !cs.marked.empty()) << cs.what;
        for (char16_t t : cs.marked) EXPECT_TRUE(ChangedNames[t]) << cs.what << " " << int(t);
        for (char16_t t : cs.unmarked) EXPECT_FALSE(ChangedNames[t]) << cs.what << " " << int(t);
        EXPECT_EQ(KakuMode, cs.kaku);
        EXPECT_EQ(AreaMode, cs.area);
        EXPECT_EQ(LogMode, cs.log);
        EXPECT_EQ(circleMode, cs.circle);
    }
    // Changing modes takes no snapshot and triggers no redraw; the globals are put back afterwards
    // for later tests.
    EXPECT_TRUE(BackUpData.empty());
    EXPECT_EQ(redraws, 0);
    KakuMode = k, AreaMode = a, LogMode = l, circleMode = c;
}

} // namespace
