#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/notes_services.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/token_codes.h"
#include "platform/bitmap.h"
#include "platform/input_state.h"
#include "platform/shown_picture.h"
#include "render/background.h"
#include "render/change_tracking.h"
#include "render/draw_cancel.h"
#include "render/draw_graph.h"
#include "render/font_size.h"
#include "render/layer_metafiles.h"
#include "render/redraw.h"
#include "render/redraw_drawers.h"
#include "render/relation_drawing.h"
#include "render/set_scales.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/recording_services.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00FF00;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Grey = 0x808080;
constexpr TColor Cyan = 0xFFFF00;

// Parameters a, b and c by their token codes.
constexpr char16_t ParamA = tk::a, ParamC = tk::a + 2;

// What the test drawers draw and what they saw.
struct DrawerState {
    int markX = 10; // the graph's mark; its after-image goes there too
    int markY = 10;
    bool historyEmpty = true;     // answer of BpntEmpty
    std::vector<std::string> log; // drawers in the order they ran
    int snapshots = 0;
};
DrawerState Drawn;

void Box(TCanvas& c, TColor color, int x, int y, int w, int h) {
    c.Brush.Color = color;
    c.Brush.Style = bsSolid;
    c.FillRect(TRect{x, y, x + w, y + h});
}

// Axes: a black line along row 24. Graph: a red 2x4 mark at markX, its after-image blue.
// Relations: a cyan band over rows 30..33 on layer 2, C1 marked drawn. Replay of the history: a
// grey square.
TRedrawDrawers TestDrawers() {
    TRedrawDrawers d = DefaultRedrawDrawers();
    d.SetAxes = [](ScaleT&, TCanvas& c) {
        Drawn.log.push_back("SetAxes");
        Box(c, clBlack, 0, 24, 64, 1);
    };
    d.SetVIline = [](ScaleT&, TCanvas&, bool) { Drawn.log.push_back("SetVIline"); };
    d.SetBpntValue = [](ScaleT& S) {
        S.BPntValue = S.Pntvalue;
        ++Drawn.snapshots;
    };
    d.DrawBPnt = [](ScaleT&, TCanvas& c, bool) {
        Drawn.log.push_back("DrawBPnt");
        Box(c, Grey, 50, 2, 4, 4);
    };
    d.BpntEmpty = [] { return Drawn.historyEmpty; };
    d.GetPntValue = [](ScaleT&) { Drawn.log.push_back("GetPntValue"); };
    d.SegmentsSetPvalue = [](const TPntValue&) {};
    d.SegmentsShowAll = [](ScaleT&, TCanvas&, TCanvas&, bool, bool) {};
    d.DrawLocus = [](ScaleT&, TCanvas&, TCanvas&, const TPntValue&, const TPntValue&, bool) {};
    d.GetYfxvalue = [](ScaleT&) { Drawn.log.push_back("GetYfxvalue"); };
    d.getLocusValue = [](ScaleT&, bool, bool) {};
    d.DrawLocusEquation = [](ScaleT&, TCanvas&, TCanvas&, bool, bool) {};
    d.DrawYfxGraph = [](ScaleT&, TCanvas& gc, TCanvas& ac, bool, bool) {
        Drawn.log.push_back("DrawYfxGraph");
        Box(gc, Red, Drawn.markX, Drawn.markY, 2, 4);
        Box(ac, Blue, Drawn.markX, Drawn.markY, 2, 4);
    };
    d.DrawPntGraph = [](ScaleT&, TCanvas&, TCanvas&, TPntValue, bool, bool) {};
    d.DrawPntGraph2 = [](ScaleT&, TCanvas&) { Drawn.log.push_back("DrawPntGraph2"); };
    d.DrawCfnGraph = [](ScaleT&, TLImage& Image, TCanvas&, bool) {
        Drawn.log.push_back("DrawCfnGraph");
        Box(Image[2].Canvas(), Cyan, 0, 30, 64, 4);
        CfnDrawn[1] = true;
    };
    return d;
}

// A 64 x 48 view with test drawers, an empty document and no scripts.
class RedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        Drawn = DrawerState{};
        RedrawDrawers = TestDrawers();
        SetAxis(S.x, 'x', 63);
        SetAxis(S.y, 'y', 47);
        for (int i = 0; i <= LastLayer; ++i) Image[i].SetSize(64, 48);
        for (int i = 1; i <= MaxCfn; ++i) CfnFunctions[i] = TEquationFunction{};
        CfnDrawn.fill(false);
        AImageMetafile.Clear();
        AImageMetafileDrawn = false;
        MacroCommands.Init();
        saved_ = {CanAImg, AimgOnMouseup, BackgroundOn, BGStretch, BGMode, MacroDepth};
        CanAImg = true;
        AimgOnMouseup = false;
        BackgroundOn = false;
        MacroDepth = 0;
        GraphDrawing = false;
        // Also the changes a drawing cut short left to draw again.
        ResetChangeTracking();
        ClearDrawCancel();
    }

    void TearDown() override {
        RedrawDrawers = DefaultRedrawDrawers();
        std::tie(CanAImg, AimgOnMouseup, BackgroundOn, BGStretch, BGMode, MacroDepth) = saved_;
        for (int i = 1; i <= MaxCfn; ++i) CfnFunctions[i] = TEquationFunction{};
        MacroCommands.Init();
        GraphDrawing = false;
        ClearChangeFlags();
        ClearInputState();
        ClearDrawCancel();
    }

    static void SetAxis(ScaleSubT& axis, char letter, int vhigh) {
        axis.Identity = QChar(letter);
        axis.VLow = 0;
        axis.VHigh = vhigh;
        axis.SetArea(-5, 5);
        axis.SetRatio();
    }

    TColor Pixel(int layer, int x, int y) { return Image[layer].Canvas().GetPixel(x, y); }

    void ShowRelation(bool visible) {
        CfnFunctions[1].equation.TextType = QStringLiteral("x^2+y^2<4");
        CfnFunctions[1].Colorno = Green;
        CfnFunctions[1].visible = visible;
    }

    int Count(const std::string& name) const {
        return int(std::count(Drawn.log.begin(), Drawn.log.end(), name));
    }

    // Layer 0 four times enlarged, to look at.
    void Save(const char* name) {
        Image[0].Image().scaled(256, 192).save(QString::fromLatin1(name));
    }

    ScaleT S;
    TLImage Image;
    std::tuple<bool, bool, bool, bool, std::int32_t, std::int32_t> saved_;
};

TEST_F(RedrawTest, ComposesAxesGraphAndRelationsOnLayerZero) {
    RecordingServices services;
    ShowRelation(true);
    MarkAllChanged();
    SetScales(S, Image);
    Save("redraw_composed.png");

    EXPECT_EQ(Pixel(0, 0, 0), clWhite);
    EXPECT_EQ(Pixel(0, 5, 24), clBlack); // axis
    EXPECT_EQ(Pixel(0, 10, 11), Red);    // graph
    EXPECT_EQ(Pixel(0, 5, 31), Cyan);    // relation band ANDed onto white
    EXPECT_EQ(Pixel(0, 50, 3), clWhite); // the history replay stays on layer 1 ...
    EXPECT_EQ(Pixel(1, 50, 3), Grey);    // ... while the history is empty
    EXPECT_EQ(Pixel(2, 5, 31), Cyan);
    // The stages in order: axes, graph, relations, hollow points, overlays.
    const std::vector<std::string> order = {"DrawBPnt",     "SetAxes",      "GetYfxvalue",
                                            "DrawYfxGraph", "DrawCfnGraph", "DrawPntGraph2",
                                            "SetVIline"};
    EXPECT_EQ(Drawn.log, order);
}

TEST_F(RedrawTest, RelationLayerIsAndedOnlyWhileARelationIsVisible) {
    RecordingServices services;
    Drawn.markY = 30; // the red mark lies on the cyan band
    for (const bool visible : {false, true}) {
        SCOPED_TRACE(visible);
        ShowRelation(visible);
        MarkFiguresChanged();
        SetScales(S, Image);
        EXPECT_EQ(Pixel(2, 30, 31), Cyan);
        EXPECT_EQ(Pixel(0, 30, 31), visible ? Cyan : clWhite);
        // Red AND cyan has no channel left.
        EXPECT_EQ(Pixel(0, 10, 31), visible ? clBlack : Red);
    }
}

TEST_F(RedrawTest, RelationsAreRedrawnOnlyWhenMarked) {
    RecordingServices services;
    ShowRelation(true);
    MarkAllChanged();
    SetScales(S, Image);
    ASSERT_EQ(Count("DrawCfnGraph"), 1);
    SetScales(S, Image); // nothing changed: layer 2 is reused
    EXPECT_EQ(Count("DrawCfnGraph"), 1);
    EXPECT_EQ(Pixel(0, 5, 31), Cyan);
    MarkFiguresChanged();
    SetScales(S, Image);
    EXPECT_EQ(Count("DrawCfnGraph"), 2);
}

TEST_F(RedrawTest, TracesAccumulateOnLayerOneWithEveryValueChange) {
    RecordingServices services;
    Drawn.historyEmpty = false;
    for (const int x : {10, 20, 30}) {
        Drawn.markX = x;
        MarkValuesChanged();
        SetScales(S, Image);
    }
    Save("redraw_traces.png");
    // Each redraw stamps what the previous one drew for after-images; the first one has nothing
    // before it to stamp or record.
    EXPECT_EQ(Pixel(1, 10, 11), Blue);
    EXPECT_EQ(Pixel(1, 20, 11), Blue);
    EXPECT_EQ(Pixel(1, 30, 11), clWhite);
    EXPECT_EQ(Drawn.snapshots, 2);
    // Layer 0 starts from layer 1 while the history holds snapshots.
    EXPECT_EQ(Pixel(0, 10, 11), Blue);
    EXPECT_EQ(Pixel(0, 30, 11), Red);
}

TEST_F(RedrawTest, AimgOnMouseupLeavesNoTraceDuringADrag) {
    RecordingServices services;
    AimgOnMouseup = true;
    GraphAreaForm().NowMouseDown = true;
    for (const int x : {10, 20, 30}) {
        Drawn.markX = x;
        MarkValuesChanged();
        SetScales(S, Image);
    }
    EXPECT_EQ(Drawn.snapshots, 0);
    EXPECT_EQ(Pixel(1, 10, 11), clWhite);
    EXPECT_EQ(Pixel(1, 20, 11), clWhite);
    // The release leaves the state the drag ended in.
    GraphAreaForm().NowMouseDown = false;
    MarkValuesChanged();
    SetScales(S, Image);
    EXPECT_EQ(Drawn.snapshots, 1);
    EXPECT_EQ(Pixel(1, 20, 11), clWhite);
    EXPECT_EQ(Pixel(1, 30, 11), Blue);
}

TEST_F(RedrawTest, NoTracesWithoutAfterImagesOrValueChanges) {
    RecordingServices services;
    Drawn.markX = 40;
    SetScales(S, Image); // a previous drawing to stamp
    Drawn.markX = 10;
    MarkValuesChanged();
    SetScales(S, Image);
    SetScales(S, Image); // no change: no stamp
    EXPECT_EQ(Pixel(1, 10, 11), clWhite);
    CanAImg = false;
    MarkValuesChanged();
    SetScales(S, Image);
    EXPECT_EQ(Pixel(1, 10, 11), clWhite);
    EXPECT_EQ(Drawn.snapshots, 1);
}

TEST_F(RedrawTest, LayerOneIsRebuiltFromTheHistoryWhenAsked) {
    RecordingServices services;
    Image[1].Fill(Blue);
    SetScales(S, Image);
    EXPECT_EQ(Pixel(1, 5, 5), Blue); // kept
    EXPECT_EQ(Count("DrawBPnt"), 0);
    for (auto mark : {MarkAllChanged, MarkFiguresChanged, MarkAfterImageChanged}) {
        Image[1].Fill(Blue);
        mark();
        SetScales(S, Image);
        EXPECT_EQ(Pixel(1, 5, 5), clWhite);
        EXPECT_EQ(Pixel(1, 50, 3), Grey);
    }
    EXPECT_EQ(Count("DrawBPnt"), 3);
}

TEST_F(RedrawTest, RepaintsOnceAndRefreshesStickersAfterValueChanges) {
    RecordingServices services;
    SetScales(S, Image);
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"SetAllParam", "SavebmpMovie", "GraphRepaint"}));
    services.calls.clear();
    MainConsole().DocReloading = true;
    MarkValuesChanged();
    MarkNamesChanged(std::u16string(1, ParamA));
    SetScales(S, Image);
    MainConsole().DocReloading = false;
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"SetAllParam", "RefreshStickers:all", "PanelRepaint",
                                        "SavebmpMovie", "GraphRepaint"}));
    EXPECT_FALSE(IsValuesChanged());
    EXPECT_FALSE(InTokenSet(ChangedNames, ParamA));
}

TEST_F(RedrawTest, AppliedParameterRowsLoseTheirMark) {
    RecordingServices services;
    std::vector<int> applied;
    MainConsole().ParamTextApplied = [&applied](int i) { applied.push_back(i); };
    MainConsole().Prmchanged[3] = true;
    MainConsole().Prmchanged[14] = true;
    SetScales(S, Image);
    EXPECT_EQ(applied, (std::vector<int>{3, 14}));
    EXPECT_FALSE(MainConsole().Prmchanged[3]);
    EXPECT_FALSE(MainConsole().Prmchanged[14]);
}

// Each redraw tells the scripts that it starts, with the names it draws still marked; the
// names are cleared after it.
TEST_F(RedrawTest, EachRedrawTellsTheScriptsOfTheNamesItDraws) {
    RecordingServices services;
    std::vector<bool> sawC;
    const TDocumentObserver scripts([&sawC](const TDocumentNotice& n) {
        if (n.change == TDocumentChange::RedrawStarting)
            sawC.push_back(InTokenSet(ChangedNames, ParamC));
    });
    MarkValuesChanged();
    MarkNamesChanged(std::u16string(1, ParamC));
    SetScales(S, Image);
    SetScales(S, Image);
    EXPECT_EQ(sawC, (std::vector<bool>{true, false}));
}

TEST_F(RedrawTest, ASecondDrawGraphWaitsUnlessAScriptRuns) {
    RecordingServices services;
    GraphDrawing = true;
    DrawGraph(S, Image, false);
    EXPECT_EQ(Count("DrawYfxGraph"), 0);
    MacroDepth = 1;
    DrawGraph(S, Image, false);
    EXPECT_EQ(Count("DrawYfxGraph"), 1);
    EXPECT_TRUE(GraphDrawing); // the outer redraw is still guarded
}

// A script fired by a redraw redraws itself: inside it the outer redraw stays guarded, so a
// plain redraw attempted meanwhile still waits; at the end the guard is free again.
TEST_F(RedrawTest, ANestedRedrawKeepsTheOuterGuard) {
    RecordingServices services;
    std::vector<bool> guardAfterNested;
    bool scriptRan = false;
    const TDocumentObserver script([&](const TDocumentNotice& n) {
        if (n.change != TDocumentChange::RedrawStarting || scriptRan) return;
        scriptRan = true;
        MacroDepth = 1;
        DrawGraph(S, Image, false);
        MacroDepth = 0;
        guardAfterNested.push_back(GraphDrawing);
        DrawGraph(S, Image, false); // no script runs now: ignored
    });
    DrawGraph(S, Image, false);
    EXPECT_EQ(guardAfterNested, std::vector<bool>{true});
    EXPECT_EQ(Count("DrawYfxGraph"), 2); // the nested one and the outer one
    EXPECT_FALSE(GraphDrawing);
}

TEST_F(RedrawTest, ACancelStaysLatchedUntilTheNextRedraw) {
    RecordingServices services;
    EXPECT_FALSE(IsDrawCancelled(true));
    SetKeyDown(vk::Escape, true);
    EXPECT_FALSE(IsDrawCancelled(false)); // nobody polled yet
    EXPECT_TRUE(IsDrawCancelled(true));
    SetKeyDown(vk::Escape, false);
    EXPECT_TRUE(IsDrawCancelled(false));
    EXPECT_TRUE(IsDrawCancelled(true));
    SetScales(S, Image);
    EXPECT_FALSE(IsDrawCancelled(false));
    SetKeyDown(vk::F1, true);
    EXPECT_TRUE(IsDrawCancelled(true));
    ClearDrawCancel();
    SetKeyDown(vk::F1, false);
    EXPECT_FALSE(IsDrawCancelled(true));
}

// The value window's x and the integration limits, which every redraw evaluates: one that a stop
// left unfinished is undefined, never what was computed before the stop (max of an unfinished
// Sum and 1 is 1), and the next redraw computes it.
TEST_F(RedrawTest, AWindowFormulaAStopLeftUnfinishedIsUndefined) {
    RecordingServices services;
    UseDefaultLocaleTokenTables();
    const std::pair<TTarvikfunction*, TValue*> formulas[] = {
        {&YvalueFunction, &YvalueValue},
        {&Iinterval.Sfunc, &Iinterval.Svalue},
        {&Iinterval.Efunc, &Iinterval.Evalue},
    };
    for (const auto& [F, V] : formulas) {
        F->TextType = QStringLiteral("max(Sum(k,1,5000,k),1)");
        ASSERT_TRUE(CompileFormulaText(*F, KindExpression));
    }
    SetKeyDown(vk::Escape, true);
    DrawGraph(S, Image, false);
    SetKeyDown(vk::Escape, false);
    for (const auto& [F, V] : formulas) EXPECT_FALSE(V->effective) << F->TextType.toStdString();
    ClearDrawCancel();
    DrawGraph(S, Image, false);
    for (const auto& [F, V] : formulas) {
        EXPECT_TRUE(V->effective);
        EXPECT_EQ(V->value, 12502500);
    }
    for (const auto& [F, text] : {std::pair{&YvalueFunction, "1"}, std::pair{&Iinterval.Sfunc, "-1"},
                                  std::pair{&Iinterval.Efunc, "1"}}) {
        F->TextType = QString::fromLatin1(text);
        CompileFormulaText(*F, KindExpression);
    }
}

TEST_F(RedrawTest, BackgroundPlacement) {
    struct Case {
        int vhigh, pw, ph;
        bool stretch;
        int mode;
        TRect expected;
    };
    const Case cases[] = {
        {600, 400, 200, true, 1, {0, 151, 602, 451}},      // fit the width
        {600, 400, 200, true, 2, {-301, 0, 903, 602}},     // fit the height
        {600, 400, 200, true, 3, {0, 0, 602, 602}},        // fill the view
        {600, 400, 200, false, 1, {101, 201, 501, 401}},   // own size, centred
        {600, 1000, 800, false, 1, {-199, -99, 801, 701}}, // larger: cut on both sides alike
    };
    for (const Case& c : cases) {
        SetAxis(S.x, 'x', c.vhigh);
        SetAxis(S.y, 'y', c.vhigh);
        const auto r = BackgroundRect(S, c.pw, c.ph, c.stretch, c.mode);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, c.expected) << c.pw << "x" << c.ph << " mode " << c.mode;
    }
    // A picture without pixels is not placed (no division by its size).
    for (const bool stretch : {false, true})
        for (const int mode : {1, 2, 3}) {
            EXPECT_FALSE(BackgroundRect(S, 0, 200, stretch, mode).has_value());
            EXPECT_FALSE(BackgroundRect(S, 400, 0, stretch, mode).has_value());
        }
}

TEST_F(RedrawTest, BackgroundLiesUnderTheGraphAndStrokesOverIt) {
    RecordingServices services;
    TShownPicture picture;
    picture.size = QSize(8, 8);
    picture.whole.SetSize(8, 8);
    picture.whole.Fill(Green);
    TBitmap work;
    GraphAreaForm().BackgroundPicture = [&picture] { return &picture; };
    GraphAreaForm().Imgbackup2 = [&work] { return &work; };
    GraphAreaForm().FreePenEmpty = [] { return false; };
    GraphAreaForm().FreePenDrawAll = [](TCanvas& c) { Box(c, Blue, 0, 0, 2, 2); };
    BackgroundOn = true;
    BGStretch = true;
    BGMode = 3; // the whole view
    SetScales(S, Image);
    Save("redraw_background.png");
    EXPECT_EQ(Pixel(0, 40, 40), Green); // white of the graph shows the picture
    EXPECT_EQ(Pixel(0, 10, 11), Red);   // the graph covers it
    EXPECT_EQ(Pixel(0, 5, 24), clBlack);
    EXPECT_EQ(Pixel(0, 1, 1), Blue); // strokes on top
    EXPECT_EQ(std::count(services.calls.begin(), services.calls.end(), "ImageBackup"), 1);
    // An empty picture is skipped; the graph stays as drawn.
    picture.size = QSize(0, 0);
    SetScales(S, Image);
    EXPECT_EQ(Pixel(0, 40, 40), clWhite);
}

// A picture held reduced is placed by its own size: stretched, the reduced whole fills the view;
// at its own size, its middle lands where the picture's own pixels lie.
TEST_F(RedrawTest, AReducedPictureIsPlacedByItsOwnSize) {
    TShownPicture picture;
    picture.size = QSize(4000, 4000);
    picture.whole.SetSize(100, 100);
    picture.whole.Fill(Green);
    picture.middle.SetSize(40, 40);
    picture.middle.Fill(Cyan);
    picture.middleAt = QPoint(1985, 1990);
    TBitmap work;
    GraphAreaForm().BackgroundPicture = [&picture] { return &picture; };
    GraphAreaForm().Imgbackup2 = [&work] { return &work; };
    // The view's middle is (32, 24), the picture's top-left (-1968, -1976): its middle lies
    // from (17, 14) on. Only where the graph is white does the picture show.
    const struct {
        int x, y;
        bool inMiddle;
    } samples[] = {{40, 40, true}, {16, 40, false}, {17, 40, true}, {40, 13, false}, {40, 14, true}};
    BackgroundOn = false;
    MarkAllChanged();
    SetScales(S, Image);
    std::vector<bool> white;
    for (const auto& p : samples) white.push_back(Pixel(0, p.x, p.y) == clWhite);
    ASSERT_TRUE(white[0]);
    BackgroundOn = true;
    BGMode = 3;
    for (const bool stretch : {true, false}) {
        BGStretch = stretch;
        MarkAllChanged();
        SetScales(S, Image);
        for (std::size_t k = 0; k < std::size(samples); ++k)
            if (white[k]) {
                EXPECT_EQ(Pixel(0, samples[k].x, samples[k].y),
                          stretch ? Green : samples[k].inMiddle ? Cyan : clWhite)
                    << samples[k].x << ", " << samples[k].y << (stretch ? " stretched" : "");
            }
    }
    BackgroundOn = false;
    GraphAreaForm().BackgroundPicture = GraphWindowServices{}.BackgroundPicture;
    GraphAreaForm().Imgbackup2 = GraphWindowServices{}.Imgbackup2;
}

TEST_F(RedrawTest, PresentationModeDoublesLabelsAndAxes) {
    const bool savedMode = PresentationMode;
    const std::int32_t savedSize = FontSize;
    FontSize = 12;
    for (const bool on : {true, false}) {
        PresentationMode = on;
        ClearChangeFlags();
        SetFontSize(S);
        EXPECT_EQ(LabelFontSize, on ? 24 : 12);
        EXPECT_EQ(S.FAxisWidth, on ? 2 : 1);
        EXPECT_TRUE(IsScaleChanged());
    }
    PresentationMode = savedMode;
    FontSize = savedSize;
}

} // namespace
