// The script commands that draw, wait, change the view and show, hide or colour figures, run
// through the interpreter on a small view with the data panel's calls recorded.
#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/macro_store.h"
#include "core/notes_services.h"
#include "core/start_globals.h"
#include "platform/input_state.h"
#include "render/change_tracking.h"
#include "script/macro_compile.h"
#include "script/macro_interpreter.h"
#include "script/macro_line_kind.h"
#include "script/macro_state.h"
#include "script/macro_view.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_messages.h"
#include "tests/ui/project_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <vector>

namespace {

// Index into PntFunctions used by the show, hide and colour cases.
constexpr int A = 8; // the slot of point A
// Index into Parameters: a value of 1 after a run shows that the assignment after a stopping line
// never ran.
constexpr int pa = 1; // parameter a

// A view of 200 x 150 pixels over -10..10 by -7.5..7.5, the layers sized to it, and the redraw's
// calls counted: every full redraw records a picture (SavebmpMovie), every repaint of the graph
// window shows layer 0.
class ScriptCommands : public ::testing::Test {
protected:
    // The layers are sized before SetArea, which takes LImage, and the service tables are saved
    // before their Repaint, GResize, SavebmpMovie and RefreshStickers calls are replaced with
    // counters.
    void SetUp() override {
        StartEvaluationTest();
        ResetProjectDocument();
        AreaRectify = false;
        ScaleT& s = *MainScale;
        s.x.VHigh = 200;
        s.y.VHigh = 150;
        SizeLayers();
        ASSERT_TRUE(s.SetArea(LImage, -10, -7.5L, 10, 7.5L, false));
        MacroCommands.Init();

        saved.graph = GraphAreaForm();
        saved.panel = MainConsole();
        saved.notes = Notes();
        GraphAreaForm().Repaint = [this] { ++repaints; };
        // A resize from SetAreaSize also resizes the layers, which is why LImage[0] is 601 pixels
        // wide after SetAreaSize(600,450).
        GraphAreaForm().GResize = [this] {
            ++resizes;
            SizeLayers();
        };
        MainConsole().SavebmpMovie = [this] { ++redraws; };
        Notes().RefreshStickers = [this](bool force) { stickerRefreshes.push_back(force); };
    }
    // Puts back the saved service tables and the globals that script commands change, such as
    // CanAImg after AimgOff.
    void TearDown() override {
        GraphAreaForm() = saved.graph;
        MainConsole() = saved.panel;
        Notes() = saved.notes;
        MacroCommands.Init();
        ClearInputState();
        AreaRectify = true;
        CanAImg = true;
        ClearChangeFlags();
    }

    // Each layer is one pixel larger than VHigh on each axis: 200 by 150 gives 201 by 151.
    static void SizeLayers() {
        for (int i = 0; i <= LastLayer; ++i)
            LImage[i].SetSize(MainScale->x.VHigh + 1, MainScale->y.VHigh + 1);
    }

    // Compiles a one-sub script and runs it as its button does.
    void Run(const QStringList& body) {
        // Each Run compiles a new script over the previous one; the "#// t" header makes the body
        // sub 0, which RunMacroSub(0) then starts.
        ASSERT_TRUE(CompileMacroText(QStringList{"#// t"} + body))
            << messages.shown.join(u'|').toStdString();
        RunMacroSub(0);
    }

    struct View {
        Extended lx, hx, ly, hy;
    };
    static View Current() {
        return {MainScale->x.Low, MainScale->x.High, MainScale->y.Low, MainScale->y.High};
    }
    static void ExpectView(const View& v, Extended lx, Extended hx, Extended ly, Extended hy) {
        EXPECT_NEAR(v.lx, lx, 1e-9);
        EXPECT_NEAR(v.hx, hx, 1e-9);
        EXPECT_NEAR(v.ly, ly, 1e-9);
        EXPECT_NEAR(v.hy, hy, 1e-9);
    }

    struct Saved {
        GraphWindowServices graph;
        DataPanelServices panel;
        NotesServices notes;
    } saved;
    ScriptedMessages messages;
    int repaints = 0;
    int resizes = 0;
    int redraws = 0;
    std::vector<bool> stickerRefreshes;
    // The after-image state each switch notice tells.
    std::vector<bool> aimgButton;
    // Held as a member so it observes for the whole test, recording CanAImg each time an
    // after-image switch notice is sent.
    const TDocumentObserver aimgNotices{[this](const TDocumentNotice& n) {
        if (n.change == TDocumentChange::AfterImageSwitch) aimgButton.push_back(CanAImg);
    }};
};

// Corners given high-first give the same view as low-first, and each valid SetArea records one
// picture (two in all); SetArea(1,0,1,2) has an x range from 1 to 1, so it shows the message and
// stops before "a := 7".
TEST_F(ScriptCommands, SetAreaTakesCornersInAnyOrderAndRefusesAnEmptyRange) {
    Run({"#SetArea(5,5,-5,-5)"});
    const View reversed = Current();
    Run({"#SetArea(-5,-5,5,5)"});
    ExpectView(Current(), reversed.lx, reversed.hx, reversed.ly, reversed.hy);
    EXPECT_EQ(Current().lx, -5);
    EXPECT_EQ(redraws, 2);
    EXPECT_TRUE(messages.shown.isEmpty());

    Run({"#SetArea(1,0,1,2)", "#a := 7"});
    EXPECT_EQ(messages.shown, QStringList{"範囲指定の不正 : SetArea(1,0,1,2)"});
    EXPECT_EQ(Parameters[pa].value, 1); // the chain stopped
    EXPECT_EQ(Current().lx, -5);

    // An undefined corner does nothing, with no message.
    messages.shown.clear();
    Run({"#SetArea(1/0,0,3,2)"});
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(Current().lx, -5);
}

// 100 by 500 is outside the sizes the message names, so nothing is resized; 600 by 450 resizes
// once and keeps the world range -10..10 by -7.5..7.5.
TEST_F(ScriptCommands, SetAreaSizeKeepsTheRangeOrStopsOnASizeOutOfRange) {
    Run({"#SetAreaSize(100,500)"});
    EXPECT_EQ(messages.shown,
              QStringList{"画面サイズは 150×150 から 2500×1600 までです : SetAreaSize(100,500)"});
    EXPECT_EQ(resizes, 0);
    EXPECT_EQ(MainScale->x.VHigh, 200);

    messages.shown.clear();
    Run({"#SetAreaSize(600,450)"});
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(MainScale->x.VHigh, 600);
    EXPECT_EQ(MainScale->y.VHigh, 450);
    EXPECT_EQ(resizes, 1);
    ExpectView(Current(), -10, 10, -7.5L, 7.5L);
    EXPECT_EQ(LImage[0].Width(), 601);
}

// The fake clock starts at 1000 ms and each case is followed by a plain Wait; 0, 10000 and an
// undefined time wait nothing, 9999.6 waits 10001 ms, and the plain Wait after SetTime(10000)
// waits nothing either.
TEST_F(ScriptCommands, WaitsLastTheirRoundedTimeWithinTheirRange) {
    FakeClock clock(1000);
    const struct {
        const char* line;
        std::uint64_t elapsed;
    } cases[] = {
        {"#Wait(0)", 0},
        {"#Wait(10000)", 0},
        {"#Wait(1/0)", 0},
        // Delay returns once more than the time has passed: 10000 ms and one tick.
        {"#Wait(9999.6)", 10001},
        {"#SetTime(10000)", 0},
    };
    for (const auto& t : cases) {
        const std::uint64_t start = clock.NowMs();
        Run({QString::fromUtf8(t.line), "#Wait"});
        EXPECT_EQ(clock.NowMs() - start, t.elapsed) << t.line;
    }
    // SetTime, then drawing, then the plain Wait: the frame ends at the deadline.
    const std::uint64_t start = clock.NowMs();
    // The plain Wait ends at the deadline SetTime set, so the time spent drawing counts toward the
    // 500 ms rather than adding to it.
    Run({"#SetTime(500)", "#Draw", "#Wait"});
    EXPECT_EQ(clock.NowMs() - start, 500u);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ScriptCommands, EscDuringThePlainWaitStopsTheChain) {
    FakeClock clock(1000);
    // Escape is held before the run, so the plain Wait ends early with the message and the chain
    // stops before "a := 9".
    SetKeyDown(vk::Escape, true);
    Run({"#SetTime(5000)", "#Wait", "#a := 9"});
    EXPECT_LT(clock.NowMs() - 1000, 5000u);
    EXPECT_EQ(messages.shown, QStringList{"実行を中断しますよ"});
    EXPECT_EQ(Parameters[pa].value, 1);
}

// Zoom(0.01), a pair and an undefined factor leave the view as it was and record no picture;
// Zoom(100) divides each range by 100 (20 wide becomes 0.2), and Zoom(0.5) doubles it again.
TEST_F(ScriptCommands, ZoomAndCenterKeepAValidView) {
    Run({"#Zoom(0.01)", "#Zoom((1,2))", "#Zoom(1/0)"});
    ExpectView(Current(), -10, 10, -7.5L, 7.5L);
    EXPECT_EQ(redraws, 0);

    Run({"#Zoom(100)"});
    ExpectView(Current(), -0.1L, 0.1L, -0.075L, 0.075L);
    Run({"#Zoom(0.5)"});
    ExpectView(Current(), -0.2L, 0.2L, -0.15L, 0.15L);

    // Twenty hundredfold zooms reach no range the view cannot map; a far centre is refused.
    Run({"#For x := 1 to 20", "#Zoom(100)", "#Next", "#SetCenterPos(10^30,0)"});
    // Whatever the zooms and the refused far centre left, both axes must still pass the mapping
    // check and the view must stay near the origin.
    const View v = Current();
    EXPECT_TRUE(IsValidAxisRange(v.lx, v.hx, MainScale->x.VHigh));
    EXPECT_TRUE(IsValidAxisRange(v.ly, v.hy, MainScale->y.VHigh));
    EXPECT_LT(std::fabs(v.lx), 1);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The view keeps its 20 by 15 size around the new centre: (3,-2) gives -7..13 by -9.5..5.5, two
// numbers work like a point, and an undefined coordinate leaves the view as it was.
TEST_F(ScriptCommands, SetCenterPosMovesTheViewAtTheSameScale) {
    Run({"#A := (3, -2)", "#SetCenterPos(A)"});
    ExpectView(Current(), -7, 13, -9.5L, 5.5L);
    Run({"#SetCenterPos(1, 2)"});
    ExpectView(Current(), -9, 11, -5.5L, 9.5L);
    Run({"#SetCenterPos(1, 1/0)"});
    ExpectView(Current(), -9, 11, -5.5L, 9.5L);
}

// Equal, reversed or infinite ends are refused; 1E30 with 1E30+1 is refused while 1E30 with
// 1.0001E30 and 0 with 1E-300 pass, so closeness is judged against the size of the ends, not by a
// fixed gap.
TEST(ScriptViewRange, RefusesEndsThatAreNotFiniteOrTooClose) {
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const struct {
        Extended lo, hi;
        bool ok;
    } cases[] = {
        {-1, 1, true},         {1, 1, false},     {2, 1, false},
        {-inf, 1, false},      {0, inf, false},   {1E30L, 1E30L + 1, false},
        {1E30L, 1.0001E30L, true}, {0, 1E-300L, true},
    };
    for (const auto& t : cases)
        EXPECT_EQ(IsScriptViewRange(t.lo, t.hi), t.ok) << double(t.lo) << " " << double(t.hi);
}

// The cases run in order, each on the state the one before left: InvShowObj flips each object (y1
// hidden becomes shown, A shown becomes hidden) and ShowToggleObj flips A back; every line records
// one picture.
TEST_F(ScriptCommands, ShowAndHideToggleOnlyWhatTheirModeChanges) {
    YfxFunctions[1].visible = true; // y1 shown, A hidden
    PntFunctions[A].visible = false;
    const struct {
        const char* line;
        bool y1, a; // shown afterwards
    } cases[] = {
        {"#ShowObj(y1, A)", true, true},    {"#HideObj(A)", true, false},
        {"#HideObj(y1, A)", false, false},  {"#ShowObj(A)", false, true},
        {"#InvShowObj(y1, A)", true, false}, {"#ShowToggleObj(A)", true, true},
    };
    for (const auto& t : cases) {
        redraws = 0;
        Run({QString::fromUtf8(t.line)});
        EXPECT_EQ(YfxFunctions[1].visible, t.y1) << t.line;
        EXPECT_EQ(PntFunctions[A].visible, t.a) << t.line;
        EXPECT_EQ(redraws, 1) << t.line;
    }
}

// A missing colour, 16777216 (one past 0xFFFFFF) or an undefined value changes nothing and shows
// no message; the three commands set the point, line and inside colours respectively.
TEST_F(ScriptCommands, SetColorNeedsAColourInRange) {
    const std::int32_t before = PntFunctions[A].PColorNo;
    Run({"#SetColor(A)", "#SetColor(A, 16777216)", "#SetColor(A, 1/0)"});
    EXPECT_EQ(PntFunctions[A].PColorNo, before);
    Run({"#SetColor(A, 255)", "#SetLineColor(A, 65280)", "#SetInsideColor(A, 16711680)"});
    EXPECT_EQ(PntFunctions[A].PColorNo, 0x0000FF);
    EXPECT_EQ(PntFunctions[A].RcolorNo, 0x00FF00);
    EXPECT_EQ(PntFunctions[A].DcolorNo, 0xFF0000);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// HideAxes then ShowToggleAxes leaves the axes shown, HideMesh hides the grid on both axes, each
// of the three lines records a picture, and toggling the mesh shows it again.
TEST_F(ScriptCommands, AxesAndGridAreShownHiddenOrToggled) {
    Run({"#HideAxes", "#ShowToggleAxes", "#HideMesh"});
    EXPECT_TRUE(MainScale->x.AxesVisible);
    EXPECT_TRUE(MainScale->y.AxesVisible);
    EXPECT_FALSE(MainScale->x.ScaleVisible);
    EXPECT_FALSE(MainScale->y.ScaleVisible);
    EXPECT_EQ(redraws, 3);
    Run({"#ShowToggleMesh"});
    EXPECT_TRUE(MainScale->y.ScaleVisible);
}

// With Yes the chain goes on and sets a to 5; with No it stops showing only the question, so a
// keeps 5.
TEST_F(ScriptCommands, PauseGoesOnWithYesAndStopsQuietlyWithNo) {
    {
        ScriptedMessages yes(mrYes);
        Run({"#Pause(Look)", "#a := 5"});
        EXPECT_EQ(yes.shown, QStringList{"Look\r    続けますか"});
        EXPECT_EQ(Parameters[pa].value, 5);
    }
    ScriptedMessages no(mrNo);
    Run({"#Pause", "#a := 6"});
    EXPECT_EQ(no.shown, QStringList{"続けますか"});
    EXPECT_EQ(Parameters[pa].value, 5);
}

// The responder compiles a new script while the Pause question is open; even after Yes the running
// chain stops, a is not set and MacroRunning is cleared.
TEST_F(ScriptCommands, AStoreRebuiltDuringAPauseStopsTheChain) {
    bool rebuilt = false;
    SetMsgBoxResponder([&rebuilt](const QString&, TMsgDlgType, TMsgDlgButtons) {
        // The note window applied while the question was open.
        rebuilt = CompileMacroText({"#// other", "#b := 3"});
        return mrYes;
    });
    Run({"#Pause", "#a := 5"});
    SetMsgBoxResponder(nullptr);
    EXPECT_TRUE(rebuilt);
    EXPECT_EQ(Parameters[pa].value, 1);
    EXPECT_FALSE(MacroRunning);
}

// In a ten-pass loop, Draw records a picture and repaints on every pass, Calc does neither and
// OverDraw only repaints; every loop still ends with a = 10.
TEST_F(ScriptCommands, DrawRepaintsEveryPassCalcNoneOverDrawEvery) {
    const struct {
        const char* word;
        int redraws, repaints;
    } cases[] = {{"Draw", 10, 10}, {"Calc", 0, 0}, {"OverDraw", 0, 10}};
    for (const auto& t : cases) {
        redraws = repaints = 0;
        Run({"#For x := 1 to 10", "#a := x", QStringLiteral("#") + t.word, "#Next"});
        EXPECT_EQ(redraws, t.redraws) << t.word;
        EXPECT_EQ(repaints, t.repaints) << t.word;
        EXPECT_EQ(Parameters[pa].value, 10) << t.word;
    }
}

// ShowAImg repaints once, refreshes the stickers without forcing and records one picture after the
// line; RefreshSticker forces the refresh and records one more.
TEST_F(ScriptCommands, ShowAImgComposesAndRecordsRefreshStickerRendersEverySticker) {
    Run({"#ShowAImg"});
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(redraws, 1); // the recorded picture after the line
    EXPECT_EQ(stickerRefreshes, std::vector<bool>{false});
    Run({"#RefreshSticker"});
    EXPECT_EQ(stickerRefreshes, (std::vector<bool>{false, true}));
    EXPECT_EQ(redraws, 2);
}

// Each switch sends one notice, caught by aimgNotices, carrying the new CanAImg, and neither
// records a picture.
TEST_F(ScriptCommands, AfterImagesOnAndOffShowOnTheButtonWithoutRedrawing) {
    Run({"#AimgOff"});
    EXPECT_FALSE(CanAImg);
    Run({"#AimgOn"});
    EXPECT_TRUE(CanAImg);
    EXPECT_EQ(aimgButton, (std::vector<bool>{false, true}));
    EXPECT_EQ(redraws, 0);
}

// Every kind of line a script can compile reaches its handler or its documented no-op: none
// stops the chain.
TEST_F(ScriptCommands, EveryLineKindRuns) {
    // The fake clock keeps the Wait and SetTime lines from taking real time.
    FakeClock clock(1000);
    const struct {
        // The head defaults to the plain sub header; some cases replace it with a header carrying
        // HideScript, On a Change or OnMouseup.
        QStringList body; // "k := 5" follows
        QStringList head = {"#// t"};
    } cases[] = {
        {{}, {"#HideScript // t"}},
        {{}, {"#On a Change // t"}},
        {{}, {"#OnMouseup // t"}},
        {{"#a := 2", "#Inc(a)", "#Dec(a)", "#SetStepSize(a, 0.5)"}},
        {{"#For x := 1 to 2", "#Next", "#While 1/0", "#Wend"}},
        {{"#If 1 Then", "#a := 3", "#Else", "#a := 4", "#Endif"}},
        {{"#Draw", "#Calc", "#OverDraw:", "#Refresh", "#ShowAImg"}},
        {{"#RefreshSticker", "#RefreshMemo", "#// a comment"}},
        {{"#Wait(10)", "#SetTime(10)", "#Wait", "#Pause"}},
        {{"#ClrAImg", "#ClrAImgData", "#ClrAImg(A)", "#ClrAImgData(y1)", "#SetAImg"}},
        {{"#AimgOn", "#AimgOff"}},
        {{"#SetArea(-1,-1,1,1)", "#SetAreaSize(300,200)", "#SetCenterPos(0,0)", "#Zoom(2)"}},
        {{"#ShowObj(A)", "#HideObj(A)", "#InvShowObj(A)", "#ShowToggleObj(A)"}},
        {{"#SetColor(A, 1)", "#SetLineColor(A, 1)", "#SetInsideColor(A, 1)"}},
        {{"#ShowAxes", "#HideAxes", "#ShowToggleAxes"}},
        {{"#ShowMesh", "#HideMesh", "#ShowToggleMesh"}},
        {{"#Call(t2)", "#_t2"}},
        {{"#If 1/0 Then", "#End", "#Endif"}},
        {{"#Play(a, 0, 1, sin(a))"}},
        {{"#PlaySync(a, 0, 1, sin(a))"}},
        {{"#PlayAfter(a, 0, 1, sin(a))"}},
        {{"#PlayRepeat"}},
        {{"#Play"}},
        {{"#StopWave"}},
        {{"#SetSampleRate(8000)"}},
        {{"#ClrAllCells"}},
        {{"#ClrColumn(1)"}},
        {{"#TrimColumn(1)"}},
        {{"#TrimColumns(1,2)"}},
        {{"#SortColumn(1)"}},
        {{"#SortDesColumn(1)"}},
    };
    // Answers Yes to every Pause; any message shown must end with the Pause question, so none may
    // be an error.
    ScriptedMessages yes(mrYes);
    std::set<int> kinds;
    for (const auto& t : cases) {
        const std::string what = (t.head + t.body).join(u'|').toStdString();
        for (const QString& line : t.head + t.body) kinds.insert(MacroLineKind(line));
        yes.shown.clear();
        // Appends the final "k := 5" and, after "---", a sub t2 for the Call(t2) and "#_t2" lines
        // to reach.
        ASSERT_TRUE(CompileMacroText(t.head + t.body +
                                     QStringList{"#k := 5", "---", "#// t2", "#b := 3"}))
            << what << " " << yes.shown.join(u'|').toStdString();
        // Reset to 1 before each run, this parameter must hold 5 afterwards, which shows the final
        // "k := 5" ran and nothing stopped the chain.
        Parameters[14].value = 1;
        RunMacroSub(0);
        for (const QString& shown : yes.shown)
            EXPECT_TRUE(shown.endsWith(QStringLiteral("続けますか"))) << what;
        EXPECT_EQ(Parameters[14].value, 5) << what;
    }
    // Every kind a script line can be classified as was tried.
    const std::set<int> codes = {
        mk::Assign, mk::WaitFor, mk::ClrAImgAll, mk::ClrAImg, mk::ClrAImgDataAll, mk::ClrAImgData,
        mk::Inc, mk::Dec, mk::OnChange, mk::For, mk::Next, mk::While, mk::Wend, mk::Draw,
        mk::SetAImg, mk::Calc, mk::If, mk::Endif, mk::Else, mk::Refresh, mk::RefreshSticker,
        mk::SetArea, mk::SetAreaSize, mk::AimgOn, mk::AimgOff, mk::ShowObj, mk::HideObj,
        mk::InvShowObj, mk::OverDraw, mk::ShowToggleObj, mk::Play, mk::PlaySync, mk::PlayRepeat,
        mk::PlayAfter, mk::PlayLast, mk::StopWave, mk::SetSampleRate, mk::Wait, mk::SetTime,
        mk::SetColor, mk::SetLineColor, mk::SetInsideColor, mk::ClrAllCells, mk::SetStepSize,
        mk::ShowAxes, mk::HideAxes, mk::ShowToggleAxes, mk::ShowMesh, mk::HideMesh,
        mk::ShowToggleMesh, mk::ClrColumn, mk::TrimColumn, mk::TrimColumns, mk::SortColumn,
        mk::SortDesColumn, mk::OnMouseup, mk::SetCenterPos, mk::Zoom, mk::Call, mk::HideScript,
        mk::Pause, mk::End, mk::Comment};
    // Every kind listed must be among those MacroLineKind gave for the lines tried, so a listed
    // kind that no case produces fails here.
    for (int k : codes) EXPECT_TRUE(kinds.count(k)) << "kind " << k;
}

} // namespace
