// The tool palette: the axis display levels, the tick label sizes, the tick spacing buttons,
// the snapping group, the palette's menu and a picture of each sheet.
#include "tests/ui/graph_modes_fixture.h"

#include "core/registry_settings.h"
#include "core/start_globals.h"
#include "graphwindow/tool_palette.h"

#include <QDir>
#include <QMenu>
#include <QTabWidget>

namespace {

void PressRight(QWidget* button) {
    const QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
}

void Leave(QWidget* button) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
}

// The four flags of each level on both axes: tick marks, tick values, guide lines, axes.
TEST_F(GraphModes, AxisDisplayLevelsCycleWithWrap) {
    struct Flags {
        bool scale, value, guide, axes;
    } levels[] = {{false, false, false, false}, {false, false, false, true},
                  {false, false, true, true},   {false, true, true, true},
                  {true, true, true, true},     {true, true, true, false}};
    for (int n = 0; n <= 5; ++n) {
        SCOPED_TRACE(n);
        SetAxisDisplayLevel(MainScale->x, n);
        const Flags& f = levels[n];
        EXPECT_EQ(MainScale->x.ScaleVisible, f.scale);
        EXPECT_EQ(MainScale->x.SvalueVisible, f.value);
        EXPECT_EQ(MainScale->x.ScaleGuideVisible, f.guide);
        EXPECT_EQ(MainScale->x.AxesVisible, f.axes);
        EXPECT_EQ(AxisDisplayLevel(MainScale->x), n);
    }
    // A mixture no click makes is read from its strongest flag.
    ScaleSubT& x = MainScale->x;
    x.ScaleVisible = false;
    x.SvalueVisible = true;
    x.ScaleGuideVisible = false;
    x.AxesVisible = false;
    EXPECT_EQ(AxisDisplayLevel(x), 3);

    // A left click goes down (0 wraps to 5), Shift or the right button up (5 wraps to 0); the
    // level is read from the x axis and written to both.
    SetAxisDisplayLevel(MainScale->x, 0);
    SetAxisDisplayLevel(MainScale->y, 3);
    QToolButton* son = form->Palette().btnSon;
    son->click();
    EXPECT_EQ(AxisDisplayLevel(MainScale->x), 5);
    EXPECT_EQ(AxisDisplayLevel(MainScale->y), 5);
    son->click();
    EXPECT_EQ(AxisDisplayLevel(MainScale->y), 4);
    SetKeyDown(vk::Shift, true);
    son->click();
    son->click();
    EXPECT_EQ(AxisDisplayLevel(MainScale->x), 0);
    SetKeyDown(vk::Shift, false);
    PressRight(son);
    EXPECT_EQ(AxisDisplayLevel(MainScale->x), 1);
    EXPECT_EQ(AxisDisplayLevel(MainScale->y), 1);
}

// Sizes 11, 15, 20, 28 both ways with wrap; the axis width follows the size's place.
TEST_F(GraphModes, LabelSizeStepsBothWays) {
    struct Case {
        int from, larger, smaller;
    } cases[] = {{11, 15, 28}, {15, 20, 11}, {20, 28, 15}, {28, 11, 20}, {13, 15, 11}};
    for (const Case& c : cases) {
        EXPECT_EQ(NextLabelSize(c.from, false), c.larger) << c.from;
        EXPECT_EQ(NextLabelSize(c.from, true), c.smaller) << c.from;
    }
    QToolButton* size = form->Palette().sbLsize;
    FontSize = 20;
    size->click();
    EXPECT_EQ(FontSize, 28);
    EXPECT_EQ(MainScale->FAxisWidth, 3);
    EXPECT_EQ(LabelFontSize, 28);
    size->click();
    EXPECT_EQ(FontSize, 11);
    EXPECT_EQ(MainScale->FAxisWidth, 1);
    SetKeyDown(vk::Shift, true);
    size->click();
    EXPECT_EQ(FontSize, 28);
    SetKeyDown(vk::Shift, false);
    PressRight(size);
    EXPECT_EQ(FontSize, 20);
    EXPECT_EQ(MainScale->FAxisWidth, 2);
    // Presentation mode doubles the labels and widens the axes by one.
    PresentationMode = true;
    size->click();
    EXPECT_EQ(FontSize, 28);
    EXPECT_EQ(LabelFontSize, 56);
    EXPECT_EQ(MainScale->FAxisWidth, 4);
    PresentationMode = false;
    EXPECT_EQ(AxisWidthForLabelSize(15, false), 1);
}

// Without alt the buttons make the ticks finer or coarser (in the polar grid the y buttons
// change the rays); with alt they step the label interval within 1..5.
TEST_F(GraphModes, TickStepButtonsAndLabelIntervals) {
    ScaleT& s = *MainScale;
    const Extended x0 = s.x.NUmberR;
    form->Palette().BtnXN->click();
    EXPECT_GT(s.x.NUmberR, x0);
    const Extended x1 = s.x.NUmberR;
    form->Palette().BtnXW->click();
    EXPECT_LT(s.x.NUmberR, x1);

    AxisType = 1;
    const Extended y0 = s.y.NUmberR;
    const int rays = s.ThetaNum;
    form->Palette().btnYN->click();
    EXPECT_GT(s.ThetaNum, rays);
    form->Palette().btnYW->click();
    form->Palette().btnYW->click();
    EXPECT_LT(s.ThetaNum, rays);
    EXPECT_EQ(s.y.NUmberR, y0);
    AxisType = 0;

    // Label intervals: Shift, Ctrl or the right button; clamped at both ends.
    struct Step {
        QToolButton* button;
        int vkey; // 0: the right button
        int x, y; // LInterval after the step
    };
    const TToolPalette& t = form->Palette();
    s.x.LInterval = 1;
    s.y.LInterval = 4;
    const Step steps[] = {{t.BtnXN, vk::Shift, 1, 4},   {t.BtnXW, vk::Control, 2, 4},
                          {t.BtnXW, 0, 3, 4},           {t.btnYW, vk::Shift, 3, 5},
                          {t.btnYW, 0, 3, 5},           {t.btnYN, 0, 3, 4},
                          {t.BtnXN, vk::Control, 2, 4}};
    for (const Step& st : steps) {
        if (st.vkey) {
            SetKeyDown(st.vkey, true);
            st.button->click();
            SetKeyDown(st.vkey, false);
        } else {
            PressRight(st.button);
        }
        EXPECT_EQ(s.x.LInterval, st.x);
        EXPECT_EQ(s.y.LInterval, st.y);
    }
}

// A right press on a stepping button keeps the palette's menu shut until the pointer leaves a
// button that lets it open again (the x buttons do not).
TEST_F(GraphModes, RightPressHoldsThePaletteMenu) {
    TToolPalette& t = form->Palette();
    PressRight(t.BtnXN);
    EXPECT_FALSE(t.AutoPopup);
    Leave(t.BtnXN);
    EXPECT_FALSE(t.AutoPopup);
    Leave(t.btnYN);
    EXPECT_TRUE(t.AutoPopup);

    // The menu's marks follow ControlPalette; its items set it.
    ControlPalette = false;
    emit t.pmHideAutoCtrlPalette->aboutToShow();
    const QList<QAction*> items = t.pmHideAutoCtrlPalette->actions();
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
    items[0]->trigger();
    EXPECT_TRUE(ControlPalette);
    EXPECT_TRUE(form->Palette().PageControl->isHidden());
    items[1]->trigger();
    EXPECT_FALSE(ControlPalette);
    EXPECT_FALSE(form->Palette().PageControl->isHidden());
}

// Curve and grid snapping: at most one is down, both may be up, and the switches follow.
TEST_F(GraphModes, SnappingButtonsFormAGroup) {
    TToolPalette& t = form->Palette();
    t.tbCurveon->click();
    EXPECT_TRUE(MainScale->curveon);
    t.tbscaleon->click();
    EXPECT_FALSE(t.tbCurveon->isChecked());
    EXPECT_TRUE(t.tbscaleon->isChecked());
    EXPECT_FALSE(MainScale->curveon);
    EXPECT_TRUE(MainScale->ScaleOn);
    t.tbscaleon->click();
    EXPECT_FALSE(t.tbCurveon->isChecked());
    EXPECT_FALSE(t.tbscaleon->isChecked());
    EXPECT_FALSE(MainScale->ScaleOn);
}

// The buttons that reach the data panel and the dialogs, and the zoom button's mode.
TEST_F(GraphModes, PaletteButtonsReachTheirWindows) {
    RecordCalls();
    TToolPalette& t = form->Palette();
    t.tbplot->click();
    t.tbconnect->click();
    t.btnOption->click();
    EXPECT_EQ(Count("PlotClick(down)"), 1);
    EXPECT_EQ(Count("SegmentClick"), 1);
    EXPECT_EQ(Count("Options"), 1);
    t.sbtnzoom->click();
    EXPECT_EQ(form->CurrentMode(), TGraphMode::Zoom);
    t.sbtnzoom->click();
    EXPECT_EQ(form->CurrentMode(), TGraphMode::Normal);
    t.tbfreepen->click();
    EXPECT_EQ(form->CurrentMode(), TGraphMode::FreePen);
    // Another sheet chosen by the user ends the pen mode unless it holds the tools.
    form->Palette().PageControl->setCurrentWidget(form->Palette().AreaSheet);
    EXPECT_EQ(form->CurrentMode(), TGraphMode::FreePen);
    form->Palette().PageClicked = true;
    form->Palette().PageControl->setCurrentWidget(form->Palette().TabSheet3 ==
                                                          form->Palette().panelTool->parentWidget()
                                                      ? form->Palette().TabSheet2
                                                      : form->Palette().TabSheet3);
    EXPECT_EQ(form->CurrentMode(), TGraphMode::Normal);
}

// A picture of the palette on each sheet, split into four sheets and merged into two.
TEST_F(GraphModes, PalettePictures) {
    const QDir dir(QCoreApplication::applicationDirPath());
    for (const int width : {400, 700}) {
        MainScale->x.VHigh = width;
        form->Layout().GResize();
        form->show();
        for (int i = 0; i < form->Palette().PageControl->count(); ++i) {
            if (!form->Palette().PageControl->isTabVisible(i)) continue;
            form->Palette().PageControl->setCurrentIndex(i);
            const QPixmap picture = form->Palette().PageControl->grab();
            EXPECT_TRUE(picture.save(
                dir.filePath(QStringLiteral("palette_%1_sheet%2.png").arg(width).arg(i))));
        }
    }
    // The free-pen buttons show in the pen mode, on the sheet that holds the tools.
    form->SetMode(TGraphMode::FreePen);
    EXPECT_TRUE(form->Palette().panelFreePen->isVisible());
    EXPECT_TRUE(
        form->Palette().PageControl->grab().save(dir.filePath(QStringLiteral("palette_pen.png"))));
}

} // namespace
