// The graph window's modes: the buttons, handlers and locks of each mode.
#include "tests/ui/graph_modes_fixture.h"

#include "core/data_panel_services.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/registry_settings.h"
#include "graphwindow/tool_palette.h"

#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

// Each mode sets the palette buttons, binds its handler set and locks or unlocks the data
// panel; a value that is no mode keeps the handlers.
TEST_F(GraphModes, SetModeSetsButtonsHandlersAndLocks) {
    using enum TGraphMode;
    struct Case {
        TGraphMode mode;
        bool plotDown, plotShown, connectDown, zoomDown, penDown;
        const char* handler; // what a left press on the drawing area reaches
        const char* lock;    // the last lock call
    } cases[] = {
        {Zoom, false, true, false, true, false, "zoom down", "Enable"},
        {PickFigure, false, false, false, false, false, "normal down", "Disable"},
        {FigureDialog, false, false, true, false, false, "normal down", "Disable"},
        {FreePen, false, true, false, false, true, "pen down", "Enable"},
        {Plot, true, true, false, false, false, "normal down", "Disable"},
        {Normal, false, true, false, false, false, "normal down", "Enable"},
    };
    RecordCalls();
    RecordHandlers();
    form->SetMouseIvent(TGraphMode::Normal);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        calls.clear();
        pointer.clear();
        form->SetMode(c.mode);
        const TToolPalette& t = form->Palette();
        EXPECT_EQ(form->CurrentMode(), c.mode);
        EXPECT_EQ(t.tbplot->isChecked(), c.plotDown);
        EXPECT_EQ(t.tbplotAction->isVisible(), c.plotShown);
        EXPECT_EQ(t.tbconnect->isChecked(), c.connectDown);
        EXPECT_EQ(t.sbtnzoom->isChecked(), c.zoomDown);
        EXPECT_EQ(t.tbfreepen->isChecked(), c.penDown);
        EXPECT_EQ(!t.panelFreePen->isHidden(), c.mode == FreePen);
        EXPECT_EQ(Count(c.mode == Plot ? "PlotDown" : "PlotUp"), 1);
        EXPECT_EQ(Count(c.mode == FigureDialog ? "SegmentDown" : "SegmentUp"), 1);
        EXPECT_EQ(Count("ShowSegmentPanel"), IsFigureMode(c.mode) ? 1 : 0);
        EXPECT_EQ(calls.front(), "Enable");
        EXPECT_EQ(calls.back(), c.lock);
        Click();
        ASSERT_FALSE(pointer.empty());
        EXPECT_EQ(pointer.front(), c.handler);
    }
    // The free pen brings its sheet up.
    form->SetMode(TGraphMode::FreePen);
    EXPECT_EQ(form->Palette().PageControl->currentWidget(),
              form->Palette().panelTool->parentWidget());
    form->SetMode(TGraphMode::Normal);

    // Values 2, 3 and others are no modes: the handlers stay.
    form->SetMouseIvent(static_cast<TGraphMode>(2));
    pointer.clear();
    Click();
    EXPECT_EQ(pointer.front(), "normal down");
}

// The mode already active only unlocks the data panel and clears the hover mark.
TEST_F(GraphModes, SameModeAgainOnlyUnlocks) {
    RecordCalls();
    form->SetMode(TGraphMode::Plot);
    form->Palette().tbplot->setChecked(false);
    form->Pick().xorpointon = true;
    calls.clear();
    form->SetMode(TGraphMode::Plot);
    EXPECT_EQ(calls, std::vector<std::string>{"Enable"});
    EXPECT_FALSE(form->Pick().xorpointon);
    EXPECT_FALSE(form->Palette().tbplot->isChecked());

    // Leaving for any mode but 4 and 5 cancels an open connected-figure dialog first.
    segmentDialog = true;
    calls.clear();
    form->SetMode(TGraphMode::PickFigure);
    EXPECT_EQ(Count("CancelSegmentDialog"), 0);
    form->SetMode(TGraphMode::Normal);
    EXPECT_EQ(calls.back(), "Enable");
    EXPECT_EQ(Count("CancelSegmentDialog"), 1);
}

// The graph window's own part of the locking: in modes 4, 5 and 7 only the area sheet shows,
// the zoom and option buttons are off, a right click opens no menu and a click places instead
// of a release; mode 0 brings it all back.
TEST_F(GraphModes, LockedModesTakeThePaletteAndTheMenu) {
    RecordHandlers();
    form->SetMouseIvent(TGraphMode::Normal);
    auto tabsShown = [this] {
        std::vector<bool> shown;
        for (QWidget* sheet :
             {form->Palette().TabSheet1, form->Palette().TabSheet2, form->Palette().TabSheet3})
            shown.push_back(form->Palette().PageControl->isTabVisible(
                form->Palette().PageControl->indexOf(sheet)));
        return shown;
    };
    const std::vector<bool> before = tabsShown();
    for (const TGraphMode mode : {TGraphMode::FigureDialog, TGraphMode::Plot}) {
        SCOPED_TRACE(static_cast<int>(mode));
        form->SetMode(mode);
        EXPECT_EQ(form->Palette().PageControl->currentWidget(), form->Palette().AreaSheet);
        for (QWidget* sheet :
             {form->Palette().TabSheet1, form->Palette().TabSheet2, form->Palette().TabSheet3})
            EXPECT_FALSE(form->Palette().PageControl->isTabVisible(
                form->Palette().PageControl->indexOf(sheet)));
        EXPECT_FALSE(form->Palette().sbtnzoom->isEnabled());
        EXPECT_FALSE(form->Palette().btnOption->isEnabled());
        EXPECT_FALSE(form->Pointer().GPaintPopupOn);
        EXPECT_EQ(form->Palette().tbplotAction->isVisible(), mode == TGraphMode::Plot);
        pointer.clear();
        Click();
        EXPECT_EQ(pointer, (std::vector<std::string>{"normal down", "click"}));
        form->SetMode(TGraphMode::Normal);
        EXPECT_TRUE(form->Palette().tbplotAction->isVisible());
        EXPECT_EQ(tabsShown(), before);
        EXPECT_TRUE(form->Palette().sbtnzoom->isEnabled());
        EXPECT_TRUE(form->Pointer().GPaintPopupOn);
        pointer.clear();
        Click();
        EXPECT_EQ(pointer, (std::vector<std::string>{"normal down", "normal up"}));
    }
}

} // namespace

namespace {

// The status bar: the pointer's world position, then the view ranges, the drag hint or the
// zoom tool's hint.
TEST_F(GraphModes, StatusBarTexts) {
    GraphAreaForm().AreaStringX = QStringLiteral("X");
    GraphAreaForm().AreaStringY = QStringLiteral("Y");
    const QString sep = ListSeparatorChar();
    const TPoint at = MainScale->WtoV(1, -2);
    form->Status().StatusHintForMode(at.x(), at.y());
    EXPECT_TRUE(form->Status().PositionText().startsWith(QStringLiteral(" ( 1")));
    EXPECT_TRUE(form->Status().PositionText().contains(sep + QStringLiteral("-2")));
    EXPECT_LE(form->Status().PositionText().size(), 27);
    EXPECT_EQ(form->Status().HintText(), QStringLiteral("X ") + sep + QStringLiteral(" Y"));

    form->SetMode(TGraphMode::Zoom);
    const char* zoom[] = {"拡大：drag  移動：Shift+drag　縮小：端からdrag",
                          "縮小：drag　移動：Shift+drag　拡大：内部でdrag",
                          "縮小：drag　移動：Shift+drag　拡大：内部でdrag",
                          "縮小：drag　移動：Shift+drag　拡大：内部でdrag", "移動：drag"};
    for (int type = 0; type <= 4; ++type) {
        form->Zoom().Zoomtype = type;
        form->Status().StatusHintForMode(0, 0);
        EXPECT_EQ(form->Status().HintText(), QString::fromUtf8(zoom[type])) << type;
    }

    // A drag of a curve point or of another object.
    form->SetMode(TGraphMode::Normal);
    GraphAreaForm().NowMouseDown = true;
    form->Pick().Ymode = 1;
    form->Pick().Sno = 3;
    PntFunctions[3].kind = pkParametricCurve;
    form->Status().StatusHintForMode(0, 0);
    EXPECT_EQ(form->Status().HintText(), QStringLiteral("移動：drag   頂点固定：Ctrl+drag"));
    PntFunctions[3].kind = pkCircle;
    form->Status().StatusHintForMode(0, 0);
    EXPECT_EQ(form->Status().HintText(),
              QStringLiteral("移動：drag   格子点固定：Ctrl+drag   曲線上：Alt+drag"));
    GraphAreaForm().NowMouseDown = false;
}

// With ControlPalette on the palette shows when the pointer nears the top and hides when it
// comes back; over the free pen it stays while the pointer may be over the colour panel.
TEST_F(GraphModes, PaletteHidesItselfOnHover) {
    ControlPalette = true;
    form->Layout().FormResize();
    ASSERT_TRUE(form->Palette().PageControl->isHidden());
    const int frame = form->height();
    const int chrome = form->Palette().PageControl->height() + form->Status().Bar()->height();
    form->Palette().AutoHidePalette(TPointerSet::Normal, 20);
    EXPECT_TRUE(form->Palette().PageControl->isHidden());
    form->Palette().AutoHidePalette(TPointerSet::Normal, 5);
    EXPECT_FALSE(form->Palette().PageControl->isHidden());
    EXPECT_FALSE(form->Status().Bar()->isHidden());
    EXPECT_EQ(form->height(), frame + chrome);
    EXPECT_EQ(form->Area().GPaint->y(), form->Palette().PageControl->height() + 4);
    form->Palette().AutoHidePalette(TPointerSet::Normal, 5);
    EXPECT_TRUE(form->Palette().PageControl->isHidden());
    EXPECT_EQ(form->height(), frame);
    EXPECT_EQ(form->Area().GPaint->y(), 4);

    form->Links().Calls.FreePenColorPanelHeight = [] { return 100; };
    form->Palette().AutoHidePalette(TPointerSet::FreePen, 9);
    EXPECT_FALSE(form->Palette().PageControl->isHidden());
    form->Palette().AutoHidePalette(TPointerSet::FreePen, 89);
    EXPECT_FALSE(form->Palette().PageControl->isHidden());
    form->Palette().AutoHidePalette(TPointerSet::FreePen, 90);
    EXPECT_TRUE(form->Palette().PageControl->isHidden());
    // The zoom tool shows it only at the very top.
    form->Palette().AutoHidePalette(TPointerSet::Zoom, 3);
    EXPECT_TRUE(form->Palette().PageControl->isHidden());
    form->Palette().AutoHidePalette(TPointerSet::Zoom, 2);
    EXPECT_FALSE(form->Palette().PageControl->isHidden());
    ControlPalette = false;
}

} // namespace
