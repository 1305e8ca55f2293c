// Plotting by click: the free-slot search, clicks in the plotting mode, with the figure dialog
// and with the point dialog open (through fakes of the dialogs), and the undo of a plot.
#include "core/document_notice.h"
#include "core/message_dialog.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "tests/support/scripted_messages.h"
#include "tests/ui/graph_pointer_fixture.h"

namespace {

constexpr int P = 1, Q = 2, A = 8, B = 9, O = 22;

class PlotClick : public GraphPointerTest {
protected:
    void SetUp() override {
        GraphPointerTest::SetUp();
        Redraw();
    }
    void TearDown() override { GraphPointerTest::TearDown(); }
    // A left click at p after the pointer moved there.
    void Click(QPoint p) {
        Move(p);
        Press(p);
        Release(p);
    }
    static void Fill(int from, int to) {
        for (int i = from; i <= to; ++i) PntFunctions[i].kind = pkPoint;
    }

    int stores = 0; // SetPntData calls
    const TDocumentObserver pointRows{[this](const TDocumentNotice& n) {
        if (n.change == TDocumentChange::Objects && n.kind == TRowKind::Point) ++stores;
    }};
};

TEST_F(PlotClick, NextPointSearchesFromTheStartAndNeverGivesTheOrigin) {
    struct Case {
        int id1, lastpoint1, usedFrom, usedTo, expected;
    };
    const Case cases[] = {
        {-2, 8, 0, -1, A},   // outside 1..21: from lastpoint1
        {0, 12, 0, -1, 12},  // 0 as well
        {5, 8, 0, -1, 5},    // a free start is the answer
        {5, 8, 5, 7, A},     // the used ones skipped
        {21, 8, 0, -1, 1},   // 21 starts again at 1
        {-2, 21, 0, -1, 1},  // so does lastpoint1 21
        {-2, 8, 8, 21, 1},   // past 21 the search wraps to 1
        {3, 8, 1, 20, 21},   // the last free slot
        {3, 8, 1, 21, 0},    // every slot in use: no answer, O (22) is never given
    };
    for (const Case& c : cases) {
        ClearAllObjects();
        Fill(c.usedFrom, c.usedTo);
        form->Pick().lastpoint1 = c.lastpoint1;
        EXPECT_EQ(form->Pick().nextpoint(c.id1), c.expected) << c.id1 << " " << c.lastpoint1;
    }
}

// Mode 7: a click beside every point plots a new point there with the default attributes and
// its letter as caption, stored once through the store routine; one undo removes it.
TEST_F(PlotClick, AClickInPlottingModePlotsANewPoint) {
    form->SetMode(TGraphMode::Plot);
    DefaultFigureStyle.ColorNo1 = 0x0000FF;
    DefaultFigureStyle.Width = 5;
    Click(Pixel(2, 3));
    ASSERT_EQ(PntFunctions[A].kind, pkPoint);
    EXPECT_EQ(stores, 1);
    const TPointFunction& a = PntFunctions[A];
    EXPECT_EQ(a.px.TextType, PixelNumberText(Pixel(2, 3).x(), MainScale->x, -1));
    EXPECT_EQ(a.Py.TextType, PixelNumberText(Pixel(2, 3).y(), MainScale->y, -1));
    EXPECT_EQ(a.pV.TextType, QStringLiteral("(") + a.px.TextType + ListSep + a.Py.TextType +
                                 QStringLiteral(")"));
    EXPECT_EQ(a.Caption, QStringLiteral("A"));
    EXPECT_EQ(a.PColorNo, 0x0000FF);
    EXPECT_EQ(a.PWidth, 5);
    EXPECT_EQ(a.LabelPos, 3);
    EXPECT_TRUE(a.canDrag);
    EXPECT_TRUE(ProjectModified);
    EXPECT_EQ(MainScale->Pntvalue[A].pxv, 2);

    Undo();
    EXPECT_EQ(PntFunctions[A].kind, pkEmpty);
}

// A click on a point plots a copy of it under the next free letter.
TEST_F(PlotClick, AClickOnAPointPlotsACopy) {
    Point(P, pkPoint, QStringLiteral("2"), QStringLiteral("3"));
    Point(Q, pkPoint, QStringLiteral("P.x+1"), QStringLiteral("P.y"));
    Redraw();
    form->SetMode(TGraphMode::Plot);
    Click(Pixel(3, 3));
    ASSERT_EQ(PntFunctions[A].kind, pkPoint);
    EXPECT_EQ(PntFunctions[A].px.TextType, PntFunctions[Q].px.TextType);
    EXPECT_EQ(PntFunctions[A].Caption, QStringLiteral("A"));
}

// The first plot takes the marker; a second click without a move places it again at the pointer.
TEST_F(PlotClick, TwoClicksWithoutAMovePlotTwoPoints) {
    form->SetMode(TGraphMode::Plot);
    Click(Pixel(2, 3));
    Press(Pixel(2, 3));
    Release(Pixel(2, 3));
    ASSERT_EQ(PntFunctions[B].kind, pkPoint);
    EXPECT_EQ(PntFunctions[B].pV.TextType, PntFunctions[A].pV.TextType);
    EXPECT_EQ(stores, 2);
}

// Every slot in use: the click plots nothing and says so.
TEST_F(PlotClick, AFullTableRefusesThePlot) {
    for (int i = 1; i <= 21; ++i)
        Point(i, pkPoint, QString::number(i - 11), QStringLiteral("-9"));
    Redraw();
    const TPointFunction before = PntFunctions[A];
    form->SetMode(TGraphMode::Plot);
    const ScriptedMessages messages;
    Click(Pixel(2, 3));
    EXPECT_EQ(stores, 0);
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(PntFunctions[A].pV.TextType, before.pV.TextType);
}

// With the figure dialog open a click beside the points creates one there and appends its
// letter; a click on the x axis appends "x".
TEST_F(PlotClick, TheFigureDialogTakesLettersOfClickedPlaces) {
    MainScale->x.AxesVisible = MainScale->y.AxesVisible = true;
    Point(P, pkPoint, QStringLiteral("-5"), QStringLiteral("5"));
    Redraw();
    QString vertices = QStringLiteral("P");
    form->Links().Calls.SegmentDialogExists = [] { return true; };
    form->Links().DialogWindows.SegVertexText = [&] { return vertices; };
    form->Links().DialogWindows.SegInsertVertex = [&](const QString& s) { vertices += s; };
    form->SetMode(TGraphMode::FigureDialog);
    Click(Pixel(2, 3));
    EXPECT_EQ(vertices, QStringLiteral("PQ")); // searched from P, the last letter
    EXPECT_EQ(PntFunctions[Q].kind, pkPoint);
    Click(Pixel(6, 0));
    EXPECT_EQ(vertices, QStringLiteral("PQx"));
    EXPECT_EQ(stores, 1);
}

// With the point dialog open the click goes into the edited point: its place, or a copy of the
// point clicked on, unless the copy would refer to the point itself; O is never changed.
TEST_F(PlotClick, ThePointDialogTakesTheClickedPlaceOrPoint) {
    Point(P, pkPoint, QStringLiteral("-5"), QStringLiteral("5"));
    Point(Q, pkPoint, QStringLiteral("P.x+1"), QStringLiteral("P.y+1"));
    Redraw();
    int slot = P;
    TPointFunction edited = PntFunctions[P];
    edited.Caption = QStringLiteral("edited");
    int shows = 0;
    form->Links().DialogWindows.PointDialogOpen = [] { return true; };
    form->Links().DialogWindows.PointDialogSlot = [&] { return slot; };
    form->Links().DialogWindows.PointDialogRecord = [&] { return &edited; };
    form->Links().DialogWindows.PointDialogShowRecord = [&] { ++shows; };
    form->SetMode(TGraphMode::Plot);

    // Q refers to P: copying it into P would make P refer to itself.
    const ScriptedMessages messages;
    Click(Pixel(-4, 6));
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(stores, 0);
    EXPECT_EQ(PntFunctions[P].px.TextType, QStringLiteral("-5"));
    EXPECT_EQ(edited.Caption, QStringLiteral("edited"));

    // A place beside the points.
    Click(Pixel(2, 3));
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(PntFunctions[P].px.TextType, QStringLiteral("2.00"));
    EXPECT_EQ(PntFunctions[P].Caption, QStringLiteral("edited"));

    // Editing the origin: nothing happens.
    slot = O;
    const TPointFunction origin = PntFunctions[O];
    Click(Pixel(7, 7));
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(PntFunctions[O].pV.TextType, origin.pV.TextType);
}

} // namespace
