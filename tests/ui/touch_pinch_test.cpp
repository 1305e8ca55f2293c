// The two-finger pinch on the graph window over a 401 x 401 view of -10..10 (20 pixels a unit,
// world (0, 0) at pixel (200, 200)): the factor shaping, record pairs fed to the window as its
// touch handler makes them of events, a pinch of real touch events, and one-finger panning of
// the data panel.
#include "core/undo_stores.h"
#include "render/view_history.h"
#include "tests/ui/data_panel_fixture.h"
#include "tests/ui/graph_pointer_fixture.h"

#include <QDir>
#include <QLabel>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

constexpr unsigned Down = TouchDown | TouchInRange, Moved = TouchMove | TouchInRange, Up = TouchUp;
constexpr double Spread2 = 2 * 0.9 * 1.001; // the shaped factor of twice the start distance

QPointingDevice* TouchScreen() {
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

TEST(PinchFactorShape, DeadZoneShiftAndLimits) {
    // The coefficient f / (1 - f) of the shaped factor places the fixed point of the stretch.
    const struct {
        Extended f, shaped;
    } cases[] = {
        {0.05L, 0.1L},                   // below 0.09009: the lower limit
        {0.09L, 0.1L},
        {0.5L, 0.5L / 0.9L / 1.001L},    // moved toward 1 by the dead zone's width
        {0.9L, 1.001L},                  // the dead zone: coefficient -1001
        {1, 1.001L},
        {10.0L / 9, 1.001L},
        {2, 1.8018L},
        {11.2L, 10},                     // above 11.1: the upper limit
        {12, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(double(c.f));
        Extended f = c.f;
        const Extended g = PinchFactorShape(f);
        EXPECT_NEAR(double(f), double(c.shaped), 1e-15);
        EXPECT_NEAR(double(g), double(c.shaped / (1 - c.shaped)), 1e-9);
    }
    Extended one = 1;
    EXPECT_NEAR(double(PinchFactorShape(one)), -1001, 1e-9);
}

class TouchPinch : public GraphPointerTest {
protected:
    // One touch event's first two contacts.
    void Touch(QPoint a, unsigned fa, QPoint b = {}, unsigned fb = 0) {
        form->Zoom().WMTouch(TTouchRecords{TTouchRecord{a, fa}, TTouchRecord{b, fb}});
    }
    static void ExpectView(double lx, double hx, double ly, double hy) {
        const ScaleT& s = *MainScale;
        EXPECT_NEAR(double(s.x.Low), lx, 1E-9);
        EXPECT_NEAR(double(s.x.High), hx, 1E-9);
        EXPECT_NEAR(double(s.y.Low), ly, 1E-9);
        EXPECT_NEAR(double(s.y.High), hy, 1E-9);
    }
    static void Save(const QImage& picture, const char* name) {
        EXPECT_TRUE(picture.save(
            QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(name))));
    }
    // Two fingers 60 and 80 pixels apart about the middle (half distance 50, on a diagonal),
    // spread to 120 and 160: twice the distance.
    void Spread() {
        Touch({170, 160}, Moved, {230, 240}, Down);
        Touch({140, 120}, Moved, {260, 280}, Moved);
    }
    static int Views() { return BackUpAreaData.lastpt; }
};

TEST_F(TouchPinch, DiagonalSpreadZoomsBothAxesAboutTheMidpointAndLiftingCommits) {
    Point(1, pkPoint, QStringLiteral("-4"), QStringLiteral("4"));
    Redraw();
    const int views = Views();
    Touch({170, 160}, Down); // one finger: no pinch
    EXPECT_FALSE(form->Zoom().pinch.TouchOn);
    Spread();
    EXPECT_TRUE(form->Zoom().pinch.TouchOn);
    EXPECT_TRUE(form->Area().MImage->isVisible());
    EXPECT_TRUE(form->Zoom().TimerWheel->isActive());
    EXPECT_EQ(form->Zoom().TimerWheel->interval(), 700);
    ExpectView(-10, 10, -10, 10); // only the preview so far
    Save(form->grab().toImage(), "touch_pinch_preview.png");

    Touch({140, 120}, Up, {260, 280}, Moved); // a finger lifts: committed at once
    EXPECT_FALSE(form->Zoom().pinch.TouchOn);
    EXPECT_FALSE(form->Area().MImage->isVisible());
    EXPECT_FALSE(form->Zoom().TimerWheel->isActive());
    const double f = Spread2;
    ExpectView(-10 / f, 10 / f, -10 / f, 10 / f);
    EXPECT_EQ(Views(), views + 1);
}

TEST_F(TouchPinch, ParallelMoveKeepsTheContentUnderTheFingers) {
    Touch({170, 160}, Moved, {230, 240}, Down);
    Touch({210, 140}, Moved, {270, 220}, Moved); // the midpoint moves by (40, -20)
    Touch({210, 140}, Moved);                    // the second finger is gone: ends and commits
    EXPECT_FALSE(form->Zoom().pinch.TouchOn);
    // World (0, 0), under the start midpoint (200, 200), is under the fingers' midpoint now.
    const double range = double(MainScale->x.High - MainScale->x.Low);
    EXPECT_NEAR(range, 20 / 1.001, 1e-9);
    EXPECT_NEAR(double(MainScale->x.VtoWE(240)), 0, 0.001 * range);
    EXPECT_NEAR(double(MainScale->y.VtoWE(180)), 0, 0.001 * range);
}

TEST_F(TouchPinch, NearlyHorizontalStartStretchesXOnly) {
    Touch({150, 200}, Moved, {250, 205}, Down); // within π/8 of the horizontal
    Touch({100, 200}, Moved, {300, 205}, Moved);
    Touch({100, 200}, Moved, {300, 205}, Up);
    EXPECT_NEAR(double(MainScale->x.High - MainScale->x.Low), 20 / Spread2, 1e-9);
    EXPECT_NEAR(double(MainScale->y.High - MainScale->y.Low), 20 / 1.001, 1e-9);
}

TEST_F(TouchPinch, FingersDownTogetherStartWhenApart) {
    Touch({200, 200}, Moved, {200, 200}, Down);  // no distance to measure from
    Touch({200, 200}, Moved, {201, 200}, Moved); // half distance 0: still nothing
    EXPECT_FALSE(form->Area().MImage->isVisible());
    Touch({170, 160}, Moved, {230, 240}, Moved); // half distance 50: the pinch starts here
    EXPECT_FALSE(form->Area().MImage->isVisible());
    Touch({140, 120}, Moved, {260, 280}, Moved);
    Touch({140, 120}, Up);
    const double f = Spread2;
    ExpectView(-10 / f, 10 / f, -10 / f, 10 / f);

    // Fingers that never part commit nothing.
    const int views = Views();
    Touch({100, 100}, Moved, {100, 100}, Down);
    Touch({100, 100}, Up, {100, 100}, Moved);
    EXPECT_EQ(Views(), views);
    ExpectView(-10 / f, 10 / f, -10 / f, 10 / f);
}

TEST_F(TouchPinch, PinchLiftedBeforeItMovedCommitsNoOldWindow) {
    Spread();
    Touch({140, 120}, Up);
    AreaUndo(); // the view is back at -10..10; the last pinch's window is still pending data
    ExpectView(-10, 10, -10, 10);
    Touch({170, 160}, Moved, {230, 240}, Down);
    Touch({170, 160}, Up, {230, 240}, Moved);
    ExpectView(-10, 10, -10, 10);
}

TEST_F(TouchPinch, TimerCommitDuringAPinchMeasuresLaterMovesFromThere) {
    Spread();
    form->Zoom().TimerWheelTimer(); // 700 ms without a move
    EXPECT_TRUE(form->Zoom().pinch.TouchOn);
    const double f = Spread2;
    ExpectView(-10 / f, 10 / f, -10 / f, 10 / f);
    // The fingers stay: the view does not zoom by 1.8018 again, only the dead zone's 1.001.
    Touch({140, 120}, Moved, {260, 280}, Moved);
    Touch({140, 120}, Up);
    const double g = f * 1.001;
    ExpectView(-10 / g, 10 / g, -10 / g, 10 / g);
}

TEST_F(TouchPinch, MouseEventsMadeOfTouchesDoNothingDuringAPinch) {
    int presses = 0;
    form->Pointer().GPaintHandlers.MouseDown = [&presses](QMouseEvent&) { ++presses; };
    const auto press = [this](Qt::MouseEventSource source) {
        const QPointF at(150, 150);
        QMouseEvent e(QEvent::MouseButtonPress, at, at, form->Area().GPaint->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, source);
        QApplication::sendEvent(form->Area().GPaint, &e);
    };
    Touch({170, 160}, Moved, {230, 240}, Down);
    press(Qt::MouseEventSynthesizedByQt);
    press(Qt::MouseEventSynthesizedBySystem);
    EXPECT_EQ(presses, 0);
    press(Qt::MouseEventNotSynthesized); // the mouse itself still works
    EXPECT_EQ(presses, 1);
    Touch({170, 160}, Up);
    press(Qt::MouseEventSynthesizedByQt);
    EXPECT_EQ(presses, 2);
}

TEST_F(TouchPinch, TouchEventsOnTheWindowPinchAndCommitOnce) {
    QPointingDevice* device = TouchScreen();
    form->Touch().RegisterTouch(); // the device exists now
    ASSERT_TRUE(form->Area().GPaint->testAttribute(Qt::WA_AcceptTouchEvents));
    QWidget* paint = form->Area().GPaint;
    // The first finger alone presses the left button; the second one releases it before the
    // pinch starts, and the pinch makes no mouse event.
    int presses = 0, releases = 0, duringPinch = 0;
    form->Pointer().GPaintHandlers.MouseDown = [&](QMouseEvent&) { ++presses; };
    form->Pointer().GPaintHandlers.MouseUp = [&](QMouseEvent&) { ++releases; };
    form->Pointer().GPaintHandlers.MouseMove = [&](QMouseEvent&) {
        duringPinch += form->Zoom().pinch.TouchOn;
    };
    const int views = Views();
    QTest::touchEvent(paint, device).press(0, {170, 160}, paint);
    EXPECT_EQ(presses, 1);
    QTest::touchEvent(paint, device).move(0, {170, 160}, paint).press(1, {230, 240}, paint);
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(form->Zoom().pinch.TouchOn);
    // A third finger counts for nothing.
    QTest::touchEvent(paint, device)
        .move(0, {170, 160}, paint)
        .move(1, {230, 240}, paint)
        .press(2, {20, 380}, paint);
    QTest::touchEvent(paint, device)
        .move(0, {140, 120}, paint)
        .move(1, {260, 280}, paint)
        .move(2, {380, 20}, paint);
    EXPECT_TRUE(form->Area().MImage->isVisible());
    EXPECT_EQ(Views(), views);
    QTest::touchEvent(paint, device)
        .release(0, {140, 120}, paint)
        .move(1, {260, 280}, paint)
        .move(2, {380, 20}, paint);
    EXPECT_FALSE(form->Zoom().pinch.TouchOn);
    QTest::touchEvent(paint, device).release(1, {260, 280}, paint).release(2, {380, 20}, paint);
    EXPECT_EQ(Views(), views + 1);
    const double f = Spread2;
    ExpectView(-10 / f, 10 / f, -10 / f, 10 / f);
    EXPECT_EQ(presses, 1); // no mouse event was made of the pinch's touches
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(duringPinch, 0);
}

// One finger on the drawing area is the left mouse button while no pinch is on.
class TouchMouse : public TouchPinch {
protected:
    void SetUp() override {
        TouchPinch::SetUp();
        device = TouchScreen();
        form->Touch().RegisterTouch();
        paint = form->Area().GPaint;
        Point(1, pkPoint, QStringLiteral("2"), QStringLiteral("3"));
        Redraw();
    }
    QTest::QTouchEventWidgetSequence TouchEvent() { return QTest::touchEvent(paint, device); }

    QPointingDevice* device = nullptr;
    QWidget* paint = nullptr;
};

TEST_F(TouchMouse, OneFingerDragsAPointAndACancelEndsTheDragWhereItWas) {
    TouchEvent().press(0, Pixel(2, 3), paint); // no hover before it: the press picks the point
    EXPECT_TRUE(GraphAreaForm().NowMouseDown);
    TouchEvent().move(0, Pixel(3, 3), paint);
    TouchEvent().move(0, Pixel(4, 1), paint);
    EXPECT_EQ(PntFunctions[1].pV.TextType, QStringLiteral("(4.00,1.00)"));
    EXPECT_TRUE(typeset.empty());
    TouchEvent().release(0, Pixel(4, 1), paint);
    EXPECT_FALSE(GraphAreaForm().NowMouseDown);
    EXPECT_EQ(typeset, std::vector<int>{1});
    EXPECT_TRUE(ProjectModified);

    TouchEvent().press(0, Pixel(4, 1), paint);
    TouchEvent().move(0, Pixel(-1, 1), paint);
    QTouchEvent cancel(QEvent::TouchCancel, device);
    QApplication::sendEvent(paint, &cancel);
    EXPECT_FALSE(GraphAreaForm().NowMouseDown);
    EXPECT_EQ(PntFunctions[1].pV.TextType, QStringLiteral("(-1.00,1.00)"));
    EXPECT_EQ(typeset, (std::vector<int>{1, 1}));
    TouchEvent().release(0, Pixel(-5, 1), paint); // the finger of the cancelled touch does nothing
    EXPECT_EQ(PntFunctions[1].pV.TextType, QStringLiteral("(-1.00,1.00)"));
}

TEST_F(TouchMouse, ASecondFingerEndsTheDragAndStartsThePinch) {
    const int views = Views();
    TouchEvent().press(0, Pixel(2, 3), paint);
    TouchEvent().move(0, Pixel(3, 3), paint);
    TouchEvent().move(0, Pixel(3, 3), paint).press(1, Pixel(6, 0), paint);
    EXPECT_FALSE(GraphAreaForm().NowMouseDown); // released where the finger was
    EXPECT_EQ(typeset, std::vector<int>{1});
    EXPECT_TRUE(form->Zoom().pinch.TouchOn);
    TouchEvent().move(0, Pixel(1, 5), paint).move(1, Pixel(8, -2), paint);
    EXPECT_TRUE(form->Area().MImage->isVisible());
    TouchEvent().move(0, Pixel(1, 5), paint).release(1, Pixel(8, -2), paint);
    EXPECT_FALSE(form->Zoom().pinch.TouchOn);
    EXPECT_EQ(Views(), views + 1);
    // The finger left over from the pinch presses nothing.
    TouchEvent().move(0, Pixel(-4, -4), paint);
    TouchEvent().release(0, Pixel(-4, -4), paint);
    EXPECT_EQ(PntFunctions[1].pV.TextType, QStringLiteral("(3.00,3.00)"));
    EXPECT_EQ(typeset, std::vector<int>{1});
}

// Quick taps near each other: the second is a double click, which centres the view on the
// finger; it ends the pair, so the third is a press again and the fourth another double click.
TEST_F(TouchMouse, ADoubleTapIsADoubleClick) {
    const struct {
        QPoint at;
        double centreX, centreY;
    } taps[] = {
        {{300, 200}, 0, 0},       // world (5, 0): a press
        {{302, 201}, 5.1, -0.05}, // a double click
        {{303, 201}, 5.1, -0.05}, // a press
        {{304, 202}, 10.3, -0.15},
    };
    int n = 0;
    for (const auto& t : taps) {
        SCOPED_TRACE(++n);
        TouchEvent().press(0, t.at, paint);
        TouchEvent().release(0, t.at, paint);
        EXPECT_NEAR(double(MainScale->x.Low + MainScale->x.High) / 2, t.centreX, 1e-9);
        EXPECT_NEAR(double(MainScale->y.Low + MainScale->y.High) / 2, t.centreY, 1e-9);
    }
}

using DataPanelTouch = DataPanelFixture;

TEST_F(DataPanelTouch, OneFingerDragScrollsTheScrollBox) {
    QPointingDevice* device = TouchScreen();
    console->resize(200, 260);
    console->show();
    QApplication::processEvents();
    QWidget* viewport = console->ScrollBox1->viewport();
    QScrollBar* vertical = console->ScrollBox1->verticalScrollBar();
    QScrollBar* horizontal = console->ScrollBox1->horizontalScrollBar();
    ASSERT_GT(vertical->maximum(), 0);
    ASSERT_GT(horizontal->maximum(), 0);
    ASSERT_EQ(vertical->value(), 0);
    ASSERT_EQ(horizontal->value(), 0);
    // Start low in the view, where no control of the panels takes the touch itself.
    const auto takesTouch = [viewport](QPoint at) {
        for (QWidget* w = viewport->childAt(at); w && w != viewport; w = w->parentWidget())
            if (w->testAttribute(Qt::WA_AcceptTouchEvents)) return true;
        return false;
    };
    QPoint p(150, viewport->height() - 10);
    while (p.y() > 0 && takesTouch(p)) p.ry() -= 10;
    QTest::touchEvent(viewport, device).press(0, p, viewport);
    for (int i = 0; i < 12; ++i) {
        QTest::qWait(20);
        p -= QPoint(8, 12);
        QTest::touchEvent(viewport, device).move(0, p, viewport);
    }
    QTest::touchEvent(viewport, device).release(0, p, viewport);
    EXPECT_TRUE(QTest::qWaitFor([&] { return vertical->value() > 0; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return horizontal->value() > 0; }));
}

} // namespace
