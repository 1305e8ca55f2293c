#include "coords/scale.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/segment_records.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "core/ui_scale.h"
#include "engine/token_table.h"
#include "render/after_image_ring.h"
#include "render/change_tracking.h"
#include "render/redraw.h"
#include "render/segment_list.h"
#include "tests/engine/compile_support.h"
#include "tests/engine/engine_setup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t None = 0xFFFFFF;
constexpr std::int32_t Green = 0x00FF00;
constexpr int P = 1, Q = 2, R = 3; // point slots

// A ring of capacity 4 over an empty document; a snapshot is told apart by the value of a.
class RingTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        FillTemplateRecords();
        savedMax_ = MaxAimgN0;
        MaxAimgN0 = 4;
        Parameters[1].value = 0; // the empty first record's tag
        ring.Init();
        ClearChangeFlags();
        // No figure an earlier test left: the tests write figures into the table directly.
        SegmentItems = TSegmentData{};
    }
    void TearDown() override {
        MaxAimgN0 = savedMax_;
        BPntDrawing = false;
        SegmentItems = TSegmentData{};
        ClearAllObjects();
        ResetParameters();
        ClearChangeFlags();
    }

    // A point at (x, y) that leaves a trace.
    static TPointValue Traced(Extended x, Extended y) {
        TPointValue v;
        v.kind = pkPoint;
        v.pxv = x;
        v.Pyv = y;
        v.PAImage = true;
        return v;
    }

    // A snapshot with P traced at (tag, 0), or showing nothing when tag is 0; a := tag.
    void Add(int tag, const TBpntLists& lists = EmptyBpntLists()) {
        TPntValue pnt{};
        if (tag != 0) pnt[P] = Traced(tag, 0);
        TParameter prm = Parameters;
        prm[1].value = tag;
        ring.AddItem(pnt, lists, prm);
    }

    // The value of a in every record, oldest first.
    std::vector<int> Tags() {
        std::vector<int> tags;
        if (ring.empty()) return tags;
        ring.SetfirstItem();
        do {
            TPntValue pnt;
            TBpntLists lists;
            TParameter prm = Parameters;
            ring.readItem(pnt, lists, prm);
            tags.push_back(int(prm[1].value));
        } while (!ring.EndOfData);
        return tags;
    }

    TBpntLists Record(int n) {
        ring.SetfirstItem();
        TPntValue pnt;
        TBpntLists lists;
        TParameter prm = Parameters;
        for (int i = 0; i < n; ++i) ring.readItem(pnt, lists, prm);
        points = pnt;
        return lists;
    }

    static void SetYfx(int i, const char* text, bool aimage) {
        YfxFunctions[i].equation = Compiled(QString::fromUtf8(text), -1);
        ASSERT_FALSE(YfxFunctions[i].equation.ExecType.empty()) << text;
        YfxFunctions[i].AImage = aimage;
    }

    TBpnt ring;
    TPntValue points; // of the record last read by Record
    int savedMax_ = 0;
};

TEST_F(RingTest, RecordsOnlyWhatShowsAndTheStepToNothingOnce) {
    Add(0); // nothing shows, nothing before it: not recorded
    EXPECT_TRUE(ring.empty());
    Add(1);
    Add(0); // the step to nothing ...
    Add(0); // ... is recorded once
    Add(0);
    EXPECT_EQ(Tags(), (std::vector<int>{0, 1, 0}));
    TBpntLists shown = EmptyBpntLists();
    shown.Clist[2] = clRed; // a list entry alone shows something
    Add(0, shown);
    EXPECT_EQ(Tags(), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(Record(4).Clist[2], clRed);

    BPntDrawing = true; // a replay records nothing
    Add(5);
    BPntDrawing = false;
    EXPECT_EQ(Tags(), (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(RingTest, KeepsOnlyThePointsThatLeaveATrace) {
    SetYfx(1, "P.x*x", true);  // uses P and leaves traces
    SetYfx(2, "Q.x*x", false); // uses Q, no traces
    TPntValue pnt{};
    for (int i : {P, Q, R, 4, 5}) pnt[i].kind = pkPoint;
    pnt[R].Lwidth = 1;          // R draws a locus
    pnt[4].LabelAimage = true;  // its label leaves a trace
    pnt[5].kind = pkEmpty;      // empty slot
    pnt[5].PAImage = true;
    ring.AddItem(pnt, EmptyBpntLists(), Parameters);
    Record(2);
    EXPECT_EQ(points[P].kind, pkPoint);
    EXPECT_EQ(points[Q].kind, pkEmpty);
    EXPECT_EQ(points[R].kind, pkPoint);
    EXPECT_EQ(points[4].kind, pkPoint);
    EXPECT_EQ(points[5].kind, pkEmpty);

    // A connected figure with traces keeps its vertices, one with only its label too.
    SegmentItems.lastno = 2;
    SegmentItems.Data[1].vertex[1] = R;
    SegmentItems.Data[1].vertex[2] = 4;
    SegmentItems.Data[2].vertex[1] = Q;
    SegmentItems.Data[2].LabelAimage = true;
    pnt[R].Lwidth = 0;
    pnt[4].LabelAimage = false;
    ring.AddItem(pnt, EmptyBpntLists(), Parameters);
    Record(3);
    EXPECT_EQ(points[R].kind, pkEmpty);
    EXPECT_EQ(points[4].kind, pkEmpty);
    EXPECT_EQ(points[Q].kind, pkPoint);
    SegmentItems.Data[1].AImage = true;
    ring.AddItem(pnt, EmptyBpntLists(), Parameters);
    Record(4);
    EXPECT_EQ(points[R].kind, pkPoint);
    EXPECT_EQ(points[4].kind, pkPoint);
    SegmentItems = TSegmentData{};

    // A point function with traces that uses Q keeps Q.
    PntFunctions[6] = DefaultPoint;
    PntFunctions[6].kind = pkPoint;
    PntFunctions[6].px = Compiled(QStringLiteral("Q.x+1"), 6);
    PntFunctions[6].RAImage = true;
    ring.AddItem(pnt, EmptyBpntLists(), Parameters);
    EXPECT_EQ(Tags().size(), 4u); // the oldest went
    Record(4);
    EXPECT_EQ(points[Q].kind, pkPoint);
}

TEST_F(RingTest, WrapsAtTheCapacityFixedByInit) {
    for (int tag = 1; tag <= 6; ++tag) Add(tag);
    EXPECT_EQ(ring.Count(), 4);
    EXPECT_EQ(Tags(), (std::vector<int>{3, 4, 5, 6}));
    // A new capacity waits for the next Init.
    MaxAimgN0 = 100;
    Add(7);
    EXPECT_EQ(Tags(), (std::vector<int>{4, 5, 6, 7}));

    ring.deleteLastItem();
    ring.deleteLastItem();
    EXPECT_EQ(Tags(), (std::vector<int>{4, 5}));
    TPntValue pnt;
    TBpntLists lists;
    TParameter prm = Parameters;
    ring.ReadLastItem(pnt, lists, prm);
    EXPECT_EQ(prm[1].value, 5);
    EXPECT_EQ(pnt[P].pxv, 5);
    ring.deleteLastItem();
    EXPECT_TRUE(ring.empty());
    ring.deleteLastItem(); // nothing to drop
    EXPECT_TRUE(ring.empty());
    Add(8);
    EXPECT_EQ(Tags(), (std::vector<int>{4, 8}));
}

TEST_F(RingTest, CapacityIsClampedToAUsableRange) {
    const std::vector<std::pair<int, int>> cases = {
        {-5, MinAimgCapacity}, {0, MinAimgCapacity}, {1, MinAimgCapacity}, {3001, 3001},
        {MaxAimgCapacity + 1, MaxAimgCapacity}, {2147483647, MaxAimgCapacity}};
    for (const auto& [value, capacity] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(ClampAimgCapacity(value), capacity);
    }
    MaxAimgN0 = 1; // a ring of one record could never hold a snapshot
    ring.Init();
    Add(1);
    Add(2);
    Add(3);
    EXPECT_EQ(Tags(), (std::vector<int>{2, 3}));
}

TEST_F(RingTest, LastSetBPvalueRewritesOnlyStoredPoints) {
    Add(1);
    TPntValue moved{};
    moved[P] = Traced(9, 9);
    moved[Q] = Traced(7, 7);
    ring.LastSetBPvalue(moved);
    Record(2);
    EXPECT_EQ(points[P].pxv, 9);
    EXPECT_EQ(points[Q].kind, pkEmpty);
}

TEST_F(RingTest, SnapshotOfARedrawTakesTheDrawnColoursUnlessTheViewChanged) {
    AImgYfxColors.fill(None);
    AImgYfxColors[3] = clBlue;
    AImgSegLColors.fill(None);
    AImgSegLColors[2] = 0;
    const TPntValue pnt{};
    ring.SetpntValue(pnt, Parameters);
    EXPECT_EQ(Record(2).ylist[3], clBlue);
    EXPECT_EQ(Record(2).SLIstL[2], 0);
    MarkScaleChanged();
    ring.SetpntValue(pnt, Parameters); // the step to nothing
    EXPECT_EQ(Record(3).ylist[3], None);
}

TEST_F(RingTest, ASnapshotRightAfterADocumentResetRecordsNothing) {
    AImgPntDColors.fill(Green);
    ResetDocumentOptions(); // no redraw has filled the lists since
    ring.SetpntValue(TPntValue{}, Parameters);
    EXPECT_TRUE(ring.empty());
}

// Three records showing y1, y2, C1, C2, figures 1..3 and the point functions P and Q.
class RingEditTest : public RingTest {
protected:
    void SetUp() override {
        RingTest::SetUp();
        TBpntLists l;
        l.ylist.fill(clBlue);
        l.Clist.fill(clRed);
        l.Plist.fill(Green);
        l.PDlist.fill(Green);
        l.Slist.fill(None);
        l.SlistD.fill(None);
        l.SLIstL.fill(None);
        for (int s = 1; s <= 3; ++s) l.Slist[s] = l.SlistD[s] = l.SLIstL[s] = 10 * s;
        for (int tag = 1; tag <= 3; ++tag) Add(tag, l);
        ClearChangeFlags();
    }

    // Every colour of the named list in the records after the empty first one.
    std::vector<std::int32_t> Column(std::function<std::int32_t(const TBpntLists&)> entry) {
        std::vector<std::int32_t> c;
        for (int n = 2; n <= 4; ++n) c.push_back(entry(Record(n)));
        return c;
    }
};

TEST_F(RingEditTest, DeletingMarksTheLayerOnlyWhenSomethingWent) {
    struct Case {
        const char* name;
        std::function<void(TBpnt&)> op;
        std::function<std::int32_t(const TBpntLists&)> entry;
    };
    const std::vector<Case> cases = {
        {"Deleteyfx", [](TBpnt& b) { b.Deleteyfx(2); }, [](auto& l) { return l.ylist[2]; }},
        {"Deletecfn", [](TBpnt& b) { b.Deletecfn(9); }, [](auto& l) { return l.Clist[9]; }},
        {"deleteSeg", [](TBpnt& b) { b.deleteSeg(2); }, [](auto& l) { return l.SlistD[2]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.op(ring);
        EXPECT_TRUE(IsAfterImageChanged());
        EXPECT_EQ(Column(c.entry), (std::vector<std::int32_t>{None, None, None}));
        ClearChangeFlags();
        c.op(ring); // nothing left to delete
        EXPECT_FALSE(IsAfterImageChanged());
    }
    EXPECT_EQ(Record(2).ylist[1], clBlue);
    EXPECT_EQ(Record(2).Slist[2], None);
    EXPECT_EQ(Record(2).SLIstL[2], None);
    EXPECT_EQ(Record(2).Slist[3], 30);
    EXPECT_TRUE(ring.findCfnAimg(1));
    EXPECT_FALSE(ring.findCfnAimg(9));
}

TEST_F(RingEditTest, ClearingAFigureMovesTheLaterOnesDown) {
    ring.ClearSeg(2);
    EXPECT_TRUE(IsAfterImageChanged());
    const TBpntLists l = Record(4);
    EXPECT_EQ(l.Slist[1], 10);
    EXPECT_EQ(l.Slist[2], 30);
    EXPECT_EQ(l.SlistD[2], 30);
    EXPECT_EQ(l.SLIstL[2], 30);
    EXPECT_EQ(l.Slist[3], None);
    EXPECT_EQ(l.Slist[30], None);
    ClearChangeFlags();
    ring.ClearSeg(20); // only empty entries move
    EXPECT_FALSE(IsAfterImageChanged());
}

TEST_F(RingEditTest, DeletingAFigureFromTheTableClearsItInTheHistory) {
    SegmentItems.lastno = 3;
    std::swap(ring, Bpnt); // the document's figures edit the document's history
    Segments.DeleteItem(1);
    std::swap(ring, Bpnt);
    EXPECT_EQ(Record(2).Slist[1], 20);
    EXPECT_EQ(Record(2).Slist[3], None);
    SegmentItems = TSegmentData{};
}

TEST_F(RingEditTest, DeletingAPointTakesTheTracesOfWhatUsesIt) {
    SetYfx(1, "P.x*x", true);
    SetYfx(2, "x^2", true);
    CfnFunctions[3].equation = Compiled(QStringLiteral("y=P.y"), 0);
    PntFunctions[Q] = DefaultPoint;
    PntFunctions[Q].kind = pkPoint;
    PntFunctions[Q].px = Compiled(QStringLiteral("P.x+1"), Q);
    ring.DeletePnt(P);
    EXPECT_TRUE(IsAfterImageChanged());
    for (int n = 2; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const TBpntLists l = Record(n);
        EXPECT_EQ(points[P].kind, pkEmpty);
        EXPECT_EQ(l.ylist[1], None);
        EXPECT_EQ(l.Clist[3], None);
        EXPECT_EQ(l.Plist[Q], None);
        EXPECT_EQ(l.PDlist[Q], None);
        EXPECT_EQ(l.Plist[P], None);
        // Unrelated objects keep their traces.
        EXPECT_EQ(l.ylist[2], clBlue);
        EXPECT_EQ(l.Clist[1], clRed);
        EXPECT_EQ(l.Plist[R], Green);
    }
    ClearChangeFlags();
    ring.DeletePnt(P);
    EXPECT_FALSE(IsAfterImageChanged());
}

TEST_F(RingEditTest, DeletingAFunctionTakesTheTracesOfItsUsers) {
    UserFunctions[1] = Compiled(QStringLiteral("2x"), -3);
    ASSERT_FALSE(UserFunctions[1].ExecType.empty());
    SetYfx(4, "f(x)+1", false);
    SetYfx(5, "x+1", false);
    CfnFunctions[6].equation = Compiled(QStringLiteral("y=f(x)"), 0);
    ring.DeleteFnc(UserFunctionTokenCodes[1]);
    const TBpntLists l = Record(3);
    EXPECT_EQ(l.ylist[4], None);
    EXPECT_EQ(l.Clist[6], None);
    EXPECT_EQ(l.ylist[5], clBlue);
    EXPECT_EQ(l.Clist[5], clRed);
}

TEST_F(RingTest, PickingATracePrefersTheOldest) {
    ScaleT S;
    S.x.VHigh = S.y.VHigh = 400;
    S.x.SetArea(-5, 5);
    S.y.SetArea(-5, 5);
    S.x.SetRatio();
    S.y.SetRatio();
    Extended rx = 0, ry = 0;
    EXPECT_EQ(ring.ExistOnNo(S, 200, 200, rx, ry), 0); // empty
    for (int i : {P, Q}) {
        PntFunctions[i].kind = pkPoint;
        PntFunctions[i].visible = true;
    }
    const auto add = [this](int slot, TPointValue v) {
        TPntValue pnt{};
        pnt[slot] = v;
        ring.AddItem(pnt, EmptyBpntLists(), Parameters);
    };
    add(Q, Traced(0.5L, 0));  // 20 pixels right of the centre: too far
    add(P, Traced(0.2L, 0));  // 8 pixels: the oldest hit
    add(Q, Traced(0.1L, 0));  // nearer, but newer
    const int snap = SnapDistance;
    ASSERT_GT(snap, 8);
    ASSERT_LE(snap, 20);
    EXPECT_EQ(ring.ExistOnNo(S, S.x.WtoV(0), S.y.WtoV(0), rx, ry), P);
    EXPECT_EQ(rx, 0.2L);
    PntFunctions[P].visible = false; // hidden objects are not picked
    EXPECT_EQ(ring.ExistOnNo(S, S.x.WtoV(0), S.y.WtoV(0), rx, ry), Q);
    EXPECT_EQ(rx, 0.1L);
    TPointValue line = Traced(0, 0);
    line.kind = pkHorizontalLines; // lines are not picked
    add(R, line);
    EXPECT_EQ(ring.ExistOnNo(S, S.x.WtoV(0), S.y.WtoV(0), rx, ry), Q);
}

} // namespace
