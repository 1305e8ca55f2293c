#include "coords/scale.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/segment_records.h"
#include "core/graph_window_services.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/token_codes.h"
#include "platform/bitmap.h"
#include "platform/input_state.h"
#include "render/after_image_replay.h"
#include "render/after_image_ring.h"
#include "render/after_images.h"
#include "render/change_tracking.h"
#include "render/draw_cancel.h"
#include "render/loci.h"
#include "render/propagation.h"
#include "render/redraw.h"
#include "render/redraw_drawers.h"
#include "tests/engine/compile_support.h"
#include "tests/engine/engine_setup.h"
#include "tests/render/relation_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int P = 1; // the dragged point's slot
constexpr TColor Blue = 0xFF0000, Red = 0x0000FF, Green = 0x00FF00;

// What the watching drawers saw, one entry per call.
struct Seen {
    std::vector<int> relations;    // the relation drawn
    std::vector<bool> y1Changed;   // y1 marked when the explicit functions were sampled
    std::vector<Extended> pointAt; // P's x when the points were drawn
    std::vector<QString> captions;
    int throwAtPoints = 0;  // the point drawer throws on this call
    int escapeAtPoints = 0; // Esc goes down on this call
};
Seen seen;

// A 200 x 200 view of -5..5; P is dragged along y = 0 and leaves traces; C1 goes through P,
// C2 and y1 do not depend on it.
class ReplayTest : public RelationTest {
protected:
    void SetUp() override {
        RelationTest::SetUp();
        View(200, 200, -5, 5, -5, 5);
        FillTemplateRecords();
        SetStandardPalette();
        ClearPropagationMemo();
        seen = Seen{};
        Bpnt.Init();
        CanAImg = true;
        // No figure an earlier test left: the tests write figures into the table directly, and
        // vertices left past its end would join them.
        SegmentItems = TSegmentData{};

        TPointFunction& p = PntFunctions[P];
        p = DefaultPoint;
        p.kind = pkPoint;
        p.visible = p.canDrag = p.PAImage = true;
        p.px = Compiled(QStringLiteral("1"), P);
        p.Py = Compiled(QStringLiteral("0"), P);
        CfnFunctions[1] = Relation("x^2+y^2=P.x^2", Red);
        CfnFunctions[2] = Relation("y=x", Green);
        YfxFunctions[1] = DefaultEquation;
        YfxFunctions[1].equation = Compiled(QStringLiteral("x/2"), -1);
        YfxFunctions[1].visible = true;
        YfxFunctions[1].Colorno = Blue;

        GraphAreaForm().GetCaption = [] { return QStringLiteral("Graph"); };
        GraphAreaForm().SetCaption = [](const QString& c) { seen.captions.push_back(c); };
    }

    void TearDown() override {
        RedrawDrawers = DefaultRedrawDrawers();
        GraphAreaForm().GetCaption = [] { return QString(); };
        GraphAreaForm().SetCaption = [](const QString&) {};
        SetKeyDown(vk::Escape, false);
        ClearInputState();
        ClearPropagationMemo();
        Bpnt.Init();
        BPntDrawing = false;
        CanAImg = true;
        MainScale->Pntvalue = TPntValue{};
        RelationTest::TearDown();
    }

    // The drag: P at x = 1, 2, 3, each snapshot showing y1, C1 and C2.
    static void RecordDrag() {
        TBpntLists lists = EmptyBpntLists();
        lists.ylist[1] = Blue;
        lists.Clist[1] = Red;
        lists.Clist[2] = Green;
        for (int x = 1; x <= 3; ++x) {
            TPntValue pnt{};
            pnt[P].kind = pkPoint;
            pnt[P].pxv = x;
            pnt[P].PAImage = true;
            pnt[P].PColorNo = Red;
            pnt[P].PWidth = 2;
            Bpnt.AddItem(pnt, lists, Parameters);
        }
    }

    // Drawers that only watch.
    static void Watch() {
        TRedrawDrawers& d = RedrawDrawers;
        d.DrawCfnGraphsubPlus = [](ScaleT&, TCanvas&, TCanvas&, Tcfnimage& image,
                                   const TEquationFunction& f, bool, bool, bool) {
            RegionImageValid(image) = 1;
            seen.relations.push_back(&f == &CfnFunctions[1] ? 1 : &f == &CfnFunctions[2] ? 2 : 0);
        };
        d.GetYfxvalue = [](ScaleT&) { seen.y1Changed.push_back(InTokenSet(ChangedNames, tk::y1)); };
        d.DrawYfxGraph = [](ScaleT&, TCanvas&, TCanvas&, bool, bool) {};
        d.DrawPntGraph = [](ScaleT&, TCanvas&, TCanvas&, TPntValue v, bool, bool) {
            seen.pointAt.push_back(v[P].kind == pkPoint ? v[P].pxv : -1);
            const int call = int(seen.pointAt.size());
            if (call == seen.escapeAtPoints) SetKeyDown(vk::Escape, true);
            if (call == seen.throwAtPoints) throw std::runtime_error("drawer failed");
        };
    }

};

TEST_F(ReplayTest, RedrawsOnlyWhatChangedBetweenSnapshots) {
    RecordDrag();
    Watch();
    TNullCanvas canvas;
    DrawBPnt(*MainScale, canvas, false);
    // The empty first record, then the drag.
    EXPECT_EQ(seen.pointAt, (std::vector<Extended>{-1, 1, 2, 3}));
    // C2 is drawn once; C1 again whenever P moved.
    EXPECT_EQ(seen.relations, (std::vector<int>{1, 2, 1, 1}));
    // y1 is drawn in every snapshot but sampled afresh only when it first shows.
    EXPECT_EQ(seen.y1Changed, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(seen.captions,
              (std::vector<QString>{QStringLiteral("Graph   : ESCキーで中断"),
                                    QStringLiteral("Graph   : ESCキーで中断  0%"),
                                    QStringLiteral("Graph   : ESCキーで中断  25%"),
                                    QStringLiteral("Graph   : ESCキーで中断  50%"),
                                    QStringLiteral("Graph   : ESCキーで中断  75%"),
                                    QStringLiteral("Graph")}));

    // Printing draws every shown relation for every snapshot.
    seen.relations.clear();
    DrawBPnt(*MainScale, canvas, true);
    EXPECT_EQ(seen.relations, (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

TEST_F(ReplayTest, EscStopsAfterTheCurrentSnapshot) {
    RecordDrag();
    Watch();
    seen.escapeAtPoints = 2;
    TNullCanvas canvas;
    DrawBPnt(*MainScale, canvas, false);
    EXPECT_EQ(seen.pointAt, (std::vector<Extended>{-1, 1}));
    EXPECT_EQ(seen.captions.back(), QStringLiteral("Graph"));
    EXPECT_FALSE(BPntDrawing);
}

TEST_F(ReplayTest, LeavesTheDocumentAsItWasAlsoWhenADrawerThrows) {
    RecordDrag();
    Watch();
    CanAImg = false;
    Parameters[1].value = 7;
    MainScale->Pntvalue[P].pxv = 42;
    AImgCfnColors.fill(0xFFFFFF);
    AImgPntColors.fill(0xFFFFFF);
    ClearChangedSets();
    IncludeToken(ChangedNames, tk::a);
    const auto yfx = YfxFunctions;
    const auto cfn = CfnFunctions;
    const auto pnt = PntFunctions;
    const TTokenSet names = ChangedNames;
    for (int i = 1; i <= 3; ++i) RegionImageValid(CfnImage[i]) = 0;
    for (const int throwAt : {0, 3}) {
        SCOPED_TRACE(throwAt);
        seen.throwAtPoints = throwAt;
        seen.pointAt.clear();
        TNullCanvas canvas;
        if (throwAt == 0)
            DrawBPnt(*MainScale, canvas, false);
        else
            EXPECT_THROW(DrawBPnt(*MainScale, canvas, false), std::runtime_error);
        EXPECT_FALSE(BPntDrawing);
        EXPECT_FALSE(CanAImg);
        EXPECT_EQ(Parameters[1].value, 7);
        EXPECT_EQ(MainScale->Pntvalue[P].pxv, 42);
        EXPECT_TRUE(TokenSetEqual(ChangedNames, names));
        for (int i = 1; i <= MaxYfx; ++i) {
            EXPECT_EQ(YfxFunctions[i].Colorno, yfx[i].Colorno);
            EXPECT_EQ(YfxFunctions[i].AImage, yfx[i].AImage);
        }
        for (int i = 1; i <= MaxCfn; ++i) {
            EXPECT_EQ(CfnFunctions[i].Colorno, cfn[i].Colorno);
            EXPECT_EQ(CfnFunctions[i].AImage, cfn[i].AImage);
            EXPECT_EQ(AImgCfnColors[i], 0xFFFFFF);
        }
        for (int i = 1; i <= MaxPoints; ++i) {
            EXPECT_EQ(PntFunctions[i].PColorNo, pnt[i].PColorNo);
            EXPECT_EQ(PntFunctions[i].RcolorNo, pnt[i].RcolorNo);
            EXPECT_EQ(PntFunctions[i].DcolorNo, pnt[i].DcolorNo);
        }
        EXPECT_EQ(seen.captions.back(), QStringLiteral("Graph"));
    }
    // The region images still describe the current picture.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(RegionImageValid(CfnImage[i]), 0);
    }
}

TEST_F(ReplayTest, NothingToReplayWhenEmptyOrAlreadyReplaying) {
    Watch();
    TNullCanvas canvas;
    DrawBPnt(*MainScale, canvas, false);
    RecordDrag();
    BPntDrawing = true;
    DrawBPnt(*MainScale, canvas, false);
    EXPECT_TRUE(seen.pointAt.empty());
    EXPECT_TRUE(seen.captions.empty());
}

TEST_F(ReplayTest, FiguresAreDrawnFromEachSnapshotsPoints) {
    CfnFunctions[1] = CfnFunctions[2] = TEquationFunction{};
    YfxFunctions[1] = TEquationFunction{};
    // Figure 1 joins P to Q = (0, 3); it records its line in snapshot 2 only.
    TPointFunction& q = PntFunctions[2];
    q = PntFunctions[P];
    q.PAImage = false;
    Tsegment& seg = SegmentItems.Data[1];
    seg.SegType = 1;
    seg.vertex[1] = P;
    seg.vertex[2] = 2;
    seg.Colorno = Green;
    seg.Lwidth = 1;
    seg.Lstyle = 1;
    seg.visible = seg.AImage = true;
    SegmentItems.lastno = 1;
    for (int x : {-3, 3}) {
        TPntValue pnt{};
        pnt[P].kind = pnt[2].kind = pkPoint;
        pnt[P].pxv = x;
        pnt[2].Pyv = 3;
        TBpntLists lists = EmptyBpntLists();
        if (x == 3) lists.Slist[1] = Green;
        lists.Plist[2] = Blue; // something shows in both
        Bpnt.AddItem(pnt, lists, Parameters);
    }
    TBitmap traces(201, 201);
    traces.Fill(clWhite);
    DrawBPnt(*MainScale, traces.Canvas(), false);
    SegmentItems = TSegmentData{};
    traces.Image().save(QDir(QCoreApplication::applicationDirPath()).filePath("replay_figure.png"));
    // Half way along each snapshot's segment from P to (0, 3).
    EXPECT_NE(traces.Canvas().GetPixel(130, 70), clWhite);
    EXPECT_EQ(traces.Canvas().GetPixel(70, 70), clWhite);
}

TEST_F(ReplayTest, DrawsTheTracesOfADragIntoABitmap) {
    RecordDrag();
    TBitmap traces(201, 201);
    traces.Fill(clWhite);
    DrawBPnt(*MainScale, traces.Canvas(), false);
    traces.Image().save(QDir(QCoreApplication::applicationDirPath()).filePath("replay_drag.png"));
    const auto ink = [&](int x, int y) { return traces.Canvas().GetPixel(x, y) != clWhite; };
    for (int x = 1; x <= 3; ++x) EXPECT_TRUE(ink(100 + 20 * x, 100)) << "P at " << x;
    EXPECT_TRUE(ink(100, 100 - 60));   // the circle of radius 3, the last C1
    EXPECT_TRUE(ink(100, 100 - 20));   // and of radius 1, the first
    EXPECT_TRUE(ink(140, 60));         // C2: y = x
    EXPECT_TRUE(ink(180, 60));         // y1: y = x/2
    EXPECT_FALSE(ink(100 - 20, 100 - 60));
}

// A point sequence at (-4, 0), (-2, 0) .. (4, 0) with red marks on a blue curve and a green fill
// colour: recorded by a redraw with its marks only or with its curve too, or stamped. The replay
// shows the marks in their own colour.
TEST_F(ReplayTest, APointSequenceReplaysItsMarksInTheMarkColour) {
    enum class How { MarksOnly, MarksAndCurve, Stamped };
    CfnFunctions[1] = CfnFunctions[2] = TEquationFunction{};
    YfxFunctions[1] = TEquationFunction{};
    PntFunctions[P] = TPointFunction{};
    constexpr int S = 2;
    for (How how : {How::MarksOnly, How::MarksAndCurve, How::Stamped}) {
        SCOPED_TRACE(int(how));
        const bool curveToo = how == How::MarksAndCurve;
        Bpnt.Init();
        TPointFunction& f = PntFunctions[S];
        f = DefaultPoint;
        f.kind = pkPointSequence;
        f.visible = true;
        f.prmChar = QChar('t');
        f.prmD = 2;
        f.pV = Compiled(QStringLiteral("(t, 0)"), S);
        SyncPointFunctionText(f, false);
        f.px = Compiled(f.px.TextType, S);
        f.Py = Compiled(f.Py.TextType, S);
        f.prmLowStr = Compiled(QStringLiteral("-4"), KindExpression);
        f.PrmHighStr = Compiled(QStringLiteral("4"), KindExpression);
        f.RcolorNo = Blue;
        f.PColorNo = Red;
        f.DcolorNo = Green;
        f.FigType = 0;
        f.PStyle = 0;
        f.PAImage = how != How::Stamped;
        f.RAImage = curveToo;
        TPointValue& v = MainScale->Pntvalue[S];
        v.kind = pkPointSequence;
        v.PAImage = f.PAImage;
        v.PColorNo = Red;
        v.PWidth = 3;
        if (how == How::Stamped) {
            Bpnt.AddItemAi(MainScale->Pntvalue);
        } else {
            // A redraw draws the sequence and the next one records what it drew.
            MarkNamesChanged(std::u16string(1, PointTokenCodes[S]));
            getLocusValue(*MainScale, false, false);
            TBitmap graph(201, 201), aimage(201, 201);
            DrawLocusEquation(*MainScale, graph.Canvas(), aimage.Canvas(), false, false);
            ClearChangeFlags();
            Bpnt.SetpntValue(MainScale->Pntvalue, Parameters);
        }
        ASSERT_FALSE(Bpnt.empty());

        TBitmap traces(201, 201);
        traces.Fill(clWhite);
        DrawBPnt(*MainScale, traces.Canvas(), false);
        // The marks mask the curve's trace under them where the curve is replayed.
        const TColor mark = AfterImageColor(Red) &
                            (how == How::MarksOnly ? clWhite : AfterImageColor(Blue));
        for (int x = -4; x <= 4; x += 2)
            EXPECT_EQ(traces.Canvas().GetPixel(100 + 20 * x, 100), mark) << x;
        // The fill is not the mark colour's stand-in, and the document is as before.
        EXPECT_EQ(f.PColorNo, Red);
        EXPECT_EQ(f.DcolorNo, Green);
        EXPECT_EQ(f.RAImage, curveToo);
    }
    MainScale->LocusValue[S] = Tlocus{};
}

} // namespace

namespace {

// The direct stamp of the current picture onto layer 1, and clearing.
class StampTest : public ReplayTest {
protected:
    void SetUp() override {
        ReplayTest::SetUp();
        for (int i = 0; i <= LastLayer; ++i) {
            Image[i].SetSize(201, 201);
            Image[i].Fill(clWhite);
        }
        savedColorNo_ = AfterImageColorNo;
        AfterImageColorNo = 2;
    }
    void TearDown() override {
        AfterImageColorNo = savedColorNo_;
        ReplayTest::TearDown();
    }
    TColor Pixel(int layer, int x, int y) { return Image[layer].Canvas().GetPixel(x, y); }

    TLImage Image;
    std::uint8_t savedColorNo_ = 2;
};

TEST_F(StampTest, StampsEveryObjectAndRecordsItWithItsOwnColours) {
    CfnFunctions[1] = CfnFunctions[2] = TEquationFunction{}; // no relation: layer 2 stays out
    MainScale->Pntvalue[P].kind = pkPoint;
    MainScale->Pntvalue[P].pxv = 2;
    MainScale->Pntvalue[P].PColorNo = Red;
    MainScale->Pntvalue[P].PWidth = 2;
    MarkAllChanged();
    MarkNamesChanged(std::u16string(1, tk::y1));
    RedrawDrawers.GetYfxvalue(*MainScale);
    AImgYfxColors.fill(0xFFFFFF); // the last redraw recorded nothing
    SegmentItems.lastno = 1;      // a figure without vertices: recorded, nothing drawn
    SegmentItems.Data[1].Colorno = Green;
    SegmentItems.Data[1].DcolorNo = Red;
    ToAImage(*MainScale, Image);
    SegmentItems = TSegmentData{};
    Image[1].Image().save(QDir(QCoreApplication::applicationDirPath()).filePath("stamp.png"));

    EXPECT_NE(Pixel(1, 180, 60), clWhite); // y1, although it leaves no after-images
    EXPECT_NE(Pixel(1, 140, 100), clWhite); // P
    EXPECT_EQ(AImgYfxColors[1], 0xFFFFFF);  // the next stamp still sees the last redraw
    ASSERT_FALSE(Bpnt.empty());
    TPntValue pnt;
    TBpntLists lists;
    TParameter prm = Parameters;
    Bpnt.ReadLastItem(pnt, lists, prm);
    EXPECT_EQ(lists.ylist[1], Blue);
    EXPECT_EQ(lists.Slist[1], Green);
    EXPECT_EQ(lists.SlistD[1], Red);
    EXPECT_EQ(lists.SLIstL[1], 0);
    EXPECT_EQ(lists.Slist[2], 0xFFFFFF);
    EXPECT_EQ(pnt[P].kind, pkPoint);
    EXPECT_TRUE(pnt[P].PAImage);
}

TEST_F(StampTest, CopiedRelationsAndOlderTracesAreLightened) {
    Image[1].Canvas().SetPixel(5, 5, clBlack); // an older trace
    Image[2].Canvas().SetPixel(7, 7, clBlack); // a relation
    Image[2].Canvas().SetPixel(8, 8, Red);
    CopyToAImage(*MainScale, Image[2], Image, false);
    EXPECT_EQ(Pixel(1, 7, 7), clBlack);
    CopyToAImage(*MainScale, Image[2], Image, true);
    EXPECT_EQ(Pixel(1, 5, 5), TColor(0x808080));
    EXPECT_EQ(Pixel(1, 7, 7), TColor(0x808080));
    EXPECT_EQ(Pixel(1, 8, 8), TColor(0x8080FF));
    EXPECT_EQ(Pixel(1, 100, 100), clWhite);
}

TEST_F(StampTest, ClearingEmptiesTheHistoryAndMarksEverything) {
    RecordDrag();
    MainScale->BPntValue[P].kind = pkPoint;
    MainScale->BPntValue[22].kind = pkEmpty;
    ClrAImage(*MainScale, Image, false);
    EXPECT_TRUE(Bpnt.empty());
    EXPECT_TRUE(IsAfterImageChanged());
    EXPECT_TRUE(IsAllChanged());
    EXPECT_EQ(MainScale->BPntValue[P].kind, pkEmpty);
    EXPECT_EQ(MainScale->BPntValue[22].kind, pkPoint);
}

} // namespace
