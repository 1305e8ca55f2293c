/*
 * Tests the view undo and redo history and the area and areasize builtins against a 600 by 400
 * scale that the fixture installs as MainScale and restores afterwards. Undo and redo are checked
 * through the calls RecordingServices logs: the undo and redo button states, layout and repaint
 * requests, and their order. The last test also goes through the compiler and evaluator, so the
 * builtins must read the same scale the history changes.
 */
#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/document_options.h"
#include "core/graph_window_services.h"
#include "core/undo_stores.h"
#include "document/document_history.h"
#include "engine/evaluator.h"
#include "render/change_tracking.h"
#include "render/connect_renderer.h"
#include "render/redraw_drawers.h"
#include "render/view_builtins.h"
#include "render/view_history.h"
#include "tests/engine/compile_support.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/recording_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>
#include <tuple>

namespace {

// The last recorded call that starts with prefix.
std::string LastOf(const std::vector<std::string>& calls, const char* prefix) {
    // Scanning from the back makes the most recent match win; rfind at position 0 only matches at
    // the start, so this is a prefix test, and no match gives an empty string.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->rfind(prefix, 0) == 0) return *it;
    return {};
}

// A 600 × 400 coordinate system standing in for MainScale.
class ViewHistory : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved so TearDown can put the global back; until then every MainScale reader sees this
        // fixture's scale.
        saved = MainScale;
        MainScale = &scale;
        AreaRectify = false;
        scale.x.Identity = QChar('x');
        scale.y.Identity = QChar('y');
        scale.x.VHigh = 600;
        scale.y.VHigh = 400;
        // This -6..6 by -4..4 view on 600 by 400 pixels is what the undo tests expect to get back.
        ASSERT_TRUE(scale.SetArea(LImage, -6, -4, 6, 4, false));
        BackUpAreaData.Clear();
    }
    void TearDown() override {
        MainScale = saved;
        AreaRectify = true;
        BackUpAreaData.Clear();
        // Resets NowMouseDown and DragFirst, which the pan test leaves set, along with any other
        // window state.
        GraphAreaForm() = GraphWindowServices{};
        ClearChangeFlags();
    }

    // The nine numbers one undo step must restore; the defaulted == compares all of them.
    struct View {
        Extended xl, xh, yl, yh;
        int w, h;
        Extended nx, ny;
        bool square;
        bool operator==(const View&) const = default;
    };
    View Current() const {
        const ScaleT& s = scale;
        return {s.x.Low,   s.x.High,    s.y.Low,     s.y.High, s.x.VHigh,
                s.y.VHigh, s.x.NUmberR, s.y.NUmberR, s.SquareQ};
    }

    std::string LastOf(const char* prefix) const { return ::LastOf(fake.calls, prefix); }

    ScaleT scale;
    ScaleT* saved = nullptr;
    RecordingServices fake;
};

TEST_F(ViewHistory, UndoRestoresTheNineViewNumbers) {
    scale.x.NUmberR = 10;
    scale.y.NUmberR = 12;
    scale.SquareQ = true;
    const View before = Current();
    ASSERT_TRUE(scale.SetAreaplus(LImage, -3, -1, 3, 3, false)); // a zoom keeps the old view
    // Changed after the zoom pushed its backup, so redo must bring these back too, not just the
    // range.
    scale.x.NUmberR = 20;
    scale.y.NUmberR = 5;
    scale.SquareQ = false;
    const View zoomed = Current();
    EXPECT_EQ(LastOf("ViewUndo:"), "ViewUndo:on");

    fake.calls.clear();
    // The redraw rebuilds the after-image layer only when everything changed.
    static bool rebuilt;
    rebuilt = false;
    RedrawDrawers.DrawBPnt = [](ScaleT&, TCanvas&, bool) { rebuilt = true; };
    AreaUndo();
    // Puts the drawers back before any check can fail, so later tests never call this lambda.
    RedrawDrawers = DefaultRedrawDrawers();
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(fake.calls.back(), "ViewRedo:on");
    // The restored range is drawn; the size did not change, so no re-layout.
    EXPECT_NE(std::find(fake.calls.begin(), fake.calls.end(), "GraphRepaint"), fake.calls.end());
    EXPECT_EQ(std::find(fake.calls.begin(), fake.calls.end(), "GResize"), fake.calls.end());
    EXPECT_TRUE(rebuilt);

    AreaRedo();
    EXPECT_EQ(Current(), zoomed);
    EXPECT_EQ(LastOf("ViewRedo:"), "ViewRedo:off");
}

TEST_F(ViewHistory, ADifferentPixelSizeIsLaidOutBeforeTheRedraw) {
    // The 600-pixel view is pushed by hand before SetArea changes both the pixel size and the
    // range.
    PushAreaUndo();
    scale.x.VHigh = 300;
    ASSERT_TRUE(scale.SetArea(LImage, -1, -1, 1, 1, false));
    fake.calls.clear();
    AreaUndo();
    EXPECT_EQ(scale.x.VHigh, 600);
    EXPECT_EQ(scale.x.Low, -6);
    const auto resize = std::find(fake.calls.begin(), fake.calls.end(), "GResize");
    const auto repaint = std::find(fake.calls.begin(), fake.calls.end(), "GraphRepaint");
    ASSERT_NE(resize, fake.calls.end());
    // The layout must happen first so the repaint draws at the restored pixel size.
    EXPECT_LT(resize, repaint);
}

TEST_F(ViewHistory, APanIsUndoneAsAWholeAndNotDuringTheDrag) {
    GraphWindowServices& g = GraphAreaForm();
    g.NowMouseDown = true;
    // Only the first step of a drag pushes a backup, which is why three moves leave lastpt at 1.
    g.DragFirst = true;
    ASSERT_TRUE(scale.SetAreaplus(LImage, -5, -4, 7, 4, false));
    g.DragFirst = false;
    ASSERT_TRUE(scale.SetAreaplus(LImage, -4, -4, 8, 4, false));
    ASSERT_TRUE(scale.SetAreaplus(LImage, -3, -4, 9, 4, false));
    EXPECT_EQ(BackUpAreaData.lastpt, 1);
    // Undo then redo while the mouse is still down must land back on the latest pan position.
    AreaUndo();
    AreaRedo();
    EXPECT_EQ(scale.x.Low, -3);
    g.NowMouseDown = false;
    // After release one undo returns to the view from before the whole pan, not an intermediate
    // step.
    AreaUndo();
    EXPECT_EQ(scale.x.Low, -6);
    EXPECT_EQ(scale.x.High, 6);
}

struct PickCase {
    TValue k;
    bool defined;
    Extended value;
};

TEST_F(ViewHistory, AreaAndAreasizeReportTheView) {
    constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();
    // The index is taken as Int(k + 0.5), truncated toward zero: -1.6 gives Int(-1.1) = -1 and
    // 2.49 gives Int(2.99) = 2. Indices 0 to 3 read x low, y low, x high and y high. Anything
    // else, empty or NaN is undefined.
    const PickCase area[] = {
        {RealValue(0), true, -6},     {RealValue(1), true, -4},
        {RealValue(2), true, 6},      {RealValue(3), true, 4},
        {RealValue(0.5L), true, -4},  // Int(1.0) = 1
        {RealValue(-0.4L), true, -6}, // Int(0.1) = 0
        {RealValue(2.49L), true, 6},  {RealValue(4), false, 0},
        {RealValue(-1), true, -6}, // Int(-0.5) = 0
        {RealValue(-1.6L), false, 0}, {RealValue(1E30L), false, 0},
        {EmptyValue(1), false, 0},    {TValue{1, NaN, 0, true}, false, 0},
    };
    for (const PickCase& c : area) {
        const TValue r = CalcArea(c.k);
        EXPECT_EQ(r.dimension, 1) << double(c.k.value);
        EXPECT_EQ(r.effective, c.defined) << double(c.k.value);
        if (c.defined) {
            EXPECT_EQ(r.value, c.value) << double(c.k.value);
        }
    }
    // Same rounding: 0.7 gives Int(1.2) = 1, the pixel height 400; -0.6 gives Int(-0.1) = 0, the
    // width 600.
    const PickCase size[] = {
        {RealValue(0), true, 600}, {RealValue(1), true, 400},     {RealValue(0.7L), true, 400},
        {RealValue(2), false, 0},  {RealValue(-0.6L), true, 600},
    };
    for (const PickCase& c : size) {
        const TValue r = CalcAreaSize(c.k);
        EXPECT_EQ(r.effective, c.defined) << double(c.k.value);
        if (c.defined) {
            EXPECT_EQ(r.value, c.value) << double(c.k.value);
        }
    }
    // A point or pair is no index.
    for (const TValue& k : {ComplexValue(1, 2), EmptyValue(2)}) {
        // The result is dimension 0 here, unlike the dimension 1 undefined results for bad real
        // indices.
        EXPECT_EQ(CalcArea(k).dimension, 0);
        EXPECT_FALSE(CalcArea(k).effective);
        EXPECT_EQ(CalcAreaSize(k).dimension, 0);
    }
    // Without a coordinate system nothing is defined.
    MainScale = nullptr;
    EXPECT_FALSE(CalcArea(RealValue(0)).effective);
    EXPECT_FALSE(CalcAreaSize(RealValue(1)).effective);
}

TEST_F(ViewHistory, FormulasReadTheViewThroughAreaAndAreasize) {
    StartEvaluationTest();
    ConnectRenderer();
    for (const auto& [text, expected] :
         {std::pair<const char*, Extended>{"area(2)-area(0)", 12}, {"areasize(1)+area(3)", 404}}) {
        const TTarvikfunction F = Compiled(QString::fromUtf8(text), -2);
        TValue v;
        // The return value is dropped; v carries both the value and whether it is defined.
        std::ignore = EvaluateAtX(F, EmptyValue(1), true, 0, v);
        EXPECT_TRUE(v.effective) << text;
        EXPECT_EQ(v.value, expected) << text;
    }
}

} // namespace
