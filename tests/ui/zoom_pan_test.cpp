// Zoom and pan of the graph window: the zoom tool's drags, the pan that a right, middle or
// Shift+left drag starts in the normal mode, the double click and the wheel, over a 401 x 401
// view of -10..10 (20 pixels a unit, world (0, 0) at pixel (200, 200)).
#include "graphwindow/graph_popup_menu.h"
#include "graphwindow/zoom_geometry.h"
#include "platform/shown_picture.h"
#include "render/coordinate_text.h"
#include "render/view_history.h"
#include "tests/ui/graph_pointer_fixture.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <array>
#include <cmath>
#include <functional>

namespace {

// The gesture a pointer position starts, in a view whose middle is (200, 200).
TEST(ZoomGeometry, PointerPlacesPickTheGesture) {
    const struct {
        int x, y, kind;
        const char* where;
    } cases[] = {
        {5, 5, ztOutXY, "top left corner"},
        {395, 395, ztOutXY, "bottom right corner"},
        {200, 5, ztOutY, "middle of the top edge"},
        {200, 380, ztOutY, "middle of the bottom edge, 20 px in"},
        {5, 200, ztOutX, "middle of the left edge"},
        {100, 5, ztPan, "along the top edge"},
        {395, 100, ztPan, "along the right edge"},
        {200, 200, ztZoomIn, "middle"},
        {100, 40, ztZoomIn, "40 px inside"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZoomKindAt(c.x, c.y, 200, 200), c.kind) << c.where;
    EXPECT_TRUE(RisingCorner(395, 5, 200, 200));
    EXPECT_TRUE(RisingCorner(5, 395, 200, 200));
    EXPECT_FALSE(RisingCorner(5, 5, 200, 200));
}

// Zoom-in factors of a drag from s in a 400-pixel view: short drags give 1, a mostly horizontal
// or vertical drag zooms one axis, a diagonal one both by the larger factor (Ctrl keeps them
// apart), crossing back over the press point zooms out, 10 is the largest factor.
TEST(ZoomGeometry, ZoomInFactorsOfADrag) {
    const Extended f200 = std::exp(5.0L * 170 / 400); // 200 px
    const Extended f100 = std::exp(5.0L * 70 / 400);  // 100 px
    const struct {
        QPoint s, e;
        int movX, movY;
        bool ctrl;
        Extended fx, fy;
        const char* what;
    } cases[] = {
        {{100, 100}, {120, 110}, 0, 0, false, 1, 1, "under 30 px"},
        {{100, 100}, {300, 110}, -1, 0, false, f200, 1, "mostly horizontal"},
        {{100, 100}, {110, 300}, 0, -1, false, 1, f200, "mostly vertical"},
        {{100, 100}, {300, 200}, -1, -1, false, f200, f200, "diagonal"},
        {{100, 100}, {300, 200}, -1, -1, true, f200, f100, "diagonal with Ctrl"},
        {{300, 300}, {100, 310}, -1, 0, false, 1 / f200, 1, "back over the press point"},
        {{100, 100}, {400, 110}, -1, 0, false, 10, 1, "beyond the largest factor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TZoomFactors f = ZoomInFactors(c.s, c.e, 400, 400, c.movX, c.movY, c.ctrl);
        EXPECT_NEAR(double(f.fx), double(c.fx), 1E-12);
        EXPECT_NEAR(double(f.fy), double(c.fy), 1E-12);
        // The press point keeps its pixel.
        EXPECT_NEAR(f.left + c.s.x() / double(f.fx), c.s.x(), 0.5);
        EXPECT_EQ(f.width, RoundChecked(400 / f.fx));
        EXPECT_EQ(f.height, RoundChecked(400 / f.fy));
    }
    EXPECT_EQ(ZoomFactorText(f200, 1), QStringLiteral("x: ×8.37 , y: ×1.00"));
    EXPECT_EQ(ZoomFactorText(12.345L, 0.1L), QStringLiteral("x: ×12.30 , y: ×0.10"));
}

// Zoom-out shares about the centre (200, 200): the pointer's distance from the centre over the
// centre's distance from that edge, at least 0.1.
TEST(ZoomGeometry, ZoomOutSharesOfADrag) {
    const struct {
        int kind;
        QPoint e;
        bool ctrl;
        double rx, ry;
        int left, top, width, height;
    } cases[] = {
        {ztOutXY, {100, 100}, false, 0.5, 0.5, 100, 100, 200, 200},
        {ztOutXY, {100, 150}, false, 0.5, 0.5, 100, 100, 200, 200},
        {ztOutXY, {100, 150}, true, 0.5, 0.25, 100, 150, 200, 100},
        {ztOutX, {300, 100}, false, 0.5, 1, 100, 0, 200, 400},
        {ztOutY, {300, 350}, false, 1, 0.75, 0, 50, 400, 300},
        {ztOutXY, {200, 200}, false, 0.1, 0.1, 180, 180, 40, 40},
    };
    for (const auto& c : cases) {
        const TZoomFactors f = ZoomOutFactors(c.kind, {200, 200}, c.e, 400, 400, c.ctrl);
        EXPECT_NEAR(double(f.fx), c.rx, 1E-12);
        EXPECT_NEAR(double(f.fy), c.ry, 1E-12);
        EXPECT_EQ(f.left, c.left);
        EXPECT_EQ(f.top, c.top);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
    }
}

// The stretched preview: enlarged it is cut to the view, shrunk it lies about the centre; a
// picture beyond the drawing area is cut with its source.
TEST(ZoomGeometry, PreviewStripsAndClipping) {
    const TPreviewStrip in = PreviewStrip(100, 100, 2, 400);
    EXPECT_EQ((std::array{in.left, in.width, in.srcLeft, in.srcWidth}),
              (std::array{0, 400, 50, 200}));
    const TPreviewStrip out = PreviewStrip(100, 100, 0.5L, 400);
    EXPECT_EQ((std::array{out.left, out.width, out.srcLeft, out.srcWidth}),
              (std::array{50, 200, 0, 400}));
    const TPreviewStrip same = PreviewStrip(130, 100, 1, 400);
    EXPECT_EQ((std::array{same.left, same.width, same.srcLeft, same.srcWidth}),
              (std::array{0, 400, 0, 400}));

    const TStretchPart p = ClipStretch(-100, 50, 600, 300, 0, 0, 300, 150, 401, 401);
    EXPECT_EQ((std::array{p.destLeft, p.destTop, p.destWidth, p.destHeight}),
              (std::array{0, 50, 401, 300}));
    EXPECT_EQ((std::array{p.srcLeft, p.srcTop, p.srcHeight}), (std::array{50, 0, 150}));
    EXPECT_NEAR(p.srcWidth, 200, 1);
    EXPECT_TRUE(ClipStretch(500, 0, 100, 100, 0, 0, 100, 100, 401, 401).Empty());
}

class ZoomPan : public GraphPointerTest {
protected:
    // The pointer goes from a to b in steps of at most 10 pixels with the button held.
    void DragTo(QPoint a, QPoint b, Qt::KeyboardModifiers keys = {}) {
        const int n = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())) / 10 + 1;
        for (int i = 1; i <= n; ++i) Move(a + (b - a) * i / n, keys);
    }
    void Drag(QPoint a, QPoint b, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers keys = {}) {
        Move(a, keys);
        Press(a, button, keys);
        DragTo(a, b, keys);
        Release(b, button, keys);
    }
    void Wheel(QPoint p, int delta) {
        QWheelEvent e(QPointF(p), QPointF(form->Area().GPaint->mapToGlobal(p)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form->Area().GPaint, &e);
    }
    void DoubleClick(QPoint p, Qt::KeyboardModifiers keys = {}) {
        QMouseEvent e(QEvent::MouseButtonDblClick, p, form->Area().GPaint->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, keys);
        QApplication::sendEvent(form->Area().GPaint, &e);
        QMouseEvent up(QEvent::MouseButtonRelease, p, form->Area().GPaint->mapToGlobal(p), Qt::LeftButton,
                       Qt::NoButton, keys);
        QApplication::sendEvent(form->Area().GPaint, &up);
    }
    static void ExpectView(double lx, double hx, double ly, double hy) {
        const ScaleT& s = *MainScale;
        EXPECT_NEAR(double(s.x.Low), lx, 1E-9);
        EXPECT_NEAR(double(s.x.High), hx, 1E-9);
        EXPECT_NEAR(double(s.y.Low), ly, 1E-9);
        EXPECT_NEAR(double(s.y.High), hy, 1E-9);
    }
    bool CursorIs(TCursor c) const { return form->Area().GPaint->cursor().shape() == CursorOf(c).shape(); }
    static void Save(const QImage& picture, const char* name) {
        EXPECT_TRUE(picture.save(
            QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(name))));
    }
};

// A drag of the zoom tool zooms in about the press point: the preview shows it with the factors
// in the status bar, the release redraws once, and view undo brings the old view back.
TEST_F(ZoomPan, ZoomToolDragZoomsInAboutThePressPoint) {
    Point(1, pkPoint, QStringLiteral("-4"), QStringLiteral("4"));
    Redraw();
    form->SetMode(TGraphMode::Zoom);
    Move({100, 100});
    EXPECT_EQ(form->Zoom().Zoomtype, ztZoomIn);
    EXPECT_TRUE(CursorIs(crZoom));
    Save(form->Area().GPaint->ScreenImage(), "zoom_hover_frame.png");
    Press({100, 100});
    DragTo({100, 100}, {300, 300});
    EXPECT_TRUE(form->Area().MImage->isVisible());
    EXPECT_EQ(form->Status().HintText(), QStringLiteral("x: ×8.37 , y: ×8.37"));
    Save(form->grab().toImage(), "zoom_preview_in.png");
    const int before = Redraws();
    Release({300, 300});
    EXPECT_FALSE(form->Area().MImage->isVisible());
    EXPECT_EQ(Redraws(), before + 1);
    // The rectangle (88, 88) to (136, 136) becomes the view.
    ExpectView(-5.6, -3.2, 3.2, 5.6);
    EXPECT_TRUE(form->Palette().tbUndo->isEnabled());
    Save(form->Area().GPaint->ScreenImage(), "zoom_after_in.png");
    AreaUndo();
    ExpectView(-10, 10, -10, 10);
}

// Drags that zoom less or elsewhere: a short one changes nothing, a mostly horizontal one only
// x, Shift moves the rectangle, crossing back over the press point zooms out about it.
TEST_F(ZoomPan, ZoomToolDragsOfOneAxisOrNone) {
    form->SetMode(TGraphMode::Zoom);
    int redraws = Redraws();
    Drag({100, 100}, {120, 110});
    EXPECT_EQ(Redraws(), redraws);
    ExpectView(-10, 10, -10, 10);

    Drag({100, 100}, {300, 110});
    ExpectView(-5.6, -3.2, -10, 10);
    AreaUndo();

    // With Shift the rectangle follows the pointer: 20 pixels move it by 2.4 of the 48.
    Move({100, 100});
    Press({100, 100});
    DragTo({100, 100}, {300, 300});
    DragTo({300, 300}, {320, 300}, Qt::ShiftModifier);
    Release({320, 300}, Qt::LeftButton, Qt::ShiftModifier);
    ExpectView(-5.7, -3.3, 3.2, 5.6);
    AreaUndo();

    // First to the right, then back to the left of the press point: x shrinks by the factor.
    Move({300, 200});
    Press({300, 200});
    DragTo({300, 200}, {330, 200});
    DragTo({330, 200}, {100, 205});
    Release({100, 205});
    const Extended f = std::exp(5.0L * 170 / 400);
    EXPECT_NEAR(double(MainScale->x.High - MainScale->x.Low), double(20 * f), 0.1);
    EXPECT_NEAR(double(MainScale->x.VtoW(300)), 5, 0.1);
    EXPECT_NEAR(double(MainScale->y.Low), -10, 1E-9);
    EXPECT_NEAR(double(MainScale->y.High), 10, 1E-9);
}

// From a corner the zoom tool zooms out about the last zoom centre; the middle of an edge
// zooms out one axis.
TEST_F(ZoomPan, ZoomToolZoomsOutFromTheEdges) {
    form->SetMode(TGraphMode::Zoom);
    Move({5, 5});
    EXPECT_EQ(form->Zoom().Zoomtype, ztOutXY);
    EXPECT_TRUE(CursorIs(crSizeNWSE));
    Move({395, 5});
    EXPECT_TRUE(CursorIs(crSizeNESW));
    Move({200, 5});
    EXPECT_EQ(form->Zoom().Zoomtype, ztOutY);
    EXPECT_TRUE(CursorIs(crSizeNS));
    Move({100, 5});
    EXPECT_EQ(form->Zoom().Zoomtype, ztPan);
    EXPECT_TRUE(CursorIs(crSizeAll));

    // Half-way to the centre (0, 0): both ranges double.
    Drag({5, 5}, {100, 100});
    ExpectView(-20, 20, -20, 20);
    // The centre is kept 45 pixels inside the view: from the top edge, y only.
    form->Zoom().zoompointX = 0;
    form->Zoom().zoompointY = 19; // pixel 12.5, moved to 45
    Drag({200, 5}, {200, 25});
    EXPECT_NEAR(double(form->Zoom().zoompointY), 15.5, 1E-9);
    EXPECT_NEAR(double(MainScale->x.Low), -20, 1E-9);
    EXPECT_NEAR(double(MainScale->x.High), 20, 1E-9);
    EXPECT_GT(MainScale->y.High - MainScale->y.Low, 40);
}

// A right, middle or Shift+left drag of the normal mode pans and opens no menu; a right click
// without movement opens the context menu; the normal handlers come back after each.
TEST_F(ZoomPan, DragsOfTheNormalModePan) {
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
    } cases[] = {
        {Qt::RightButton, {}}, {Qt::MiddleButton, {}}, {Qt::LeftButton, Qt::ShiftModifier}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.button));
        Drag({200, 200}, {240, 180}, c.button, c.keys);
        ExpectView(-12, 8, -11, 9);
        EXPECT_FALSE(form->Menus().PopupMenuGraph->isVisible());
        EXPECT_FALSE(GraphAreaForm().NowMouseDown);
        EXPECT_TRUE(form->Pointer().GPaintHandlers.MouseLeave != nullptr);
        AreaUndo();
    }
    const int redraws = Redraws();
    Press({200, 200}, Qt::RightButton);
    Release({200, 200}, Qt::RightButton);
    EXPECT_TRUE(form->Menus().PopupMenuGraph->isVisible());
    form->Menus().PopupMenuGraph->hide();
    EXPECT_EQ(Redraws(), redraws);
    ExpectView(-10, 10, -10, 10);
}

// A second button during a zoom gesture cancels it; the view stays.
TEST_F(ZoomPan, ASecondButtonCancelsTheGesture) {
    form->SetMode(TGraphMode::Zoom);
    Move({100, 100});
    Press({100, 100});
    DragTo({100, 100}, {300, 300});
    Press({300, 300}, Qt::RightButton);
    EXPECT_FALSE(GraphAreaForm().NowMouseDown);
    EXPECT_FALSE(form->Area().MImage->isVisible());
    Release({300, 300}, Qt::RightButton);
    Release({300, 300});
    form->Menus().PopupMenuGraph->hide();
    ExpectView(-10, 10, -10, 10);
    EXPECT_TRUE(form->Palette().sbtnzoom->isChecked());
}

// A double click centres the view on the pointer at the same scale; its press starts no zoom,
// the next one does.
TEST_F(ZoomPan, DoubleClickCentresTheView) {
    form->SetMode(TGraphMode::Zoom);
    Move({280, 240});
    DoubleClick({280, 240});
    ExpectView(-6, 14, -12, 8);
    EXPECT_FALSE(GraphAreaForm().NowMouseDown);
    EXPECT_FALSE(form->Zoom().dblclickON);
    Move({100, 100});
    Press({100, 100});
    EXPECT_TRUE(GraphAreaForm().NowMouseDown);
    Release({100, 100});
    // In the normal mode too; with Shift its press, handed to the zoom handlers, starts no pan
    // and the normal handlers stay bound.
    form->SetMode(TGraphMode::Normal);
    DoubleClick({200, 300}, Qt::ShiftModifier);
    ExpectView(-6, 14, -17, 3);
    EXPECT_FALSE(GraphAreaForm().NowMouseDown);
    EXPECT_TRUE(form->Pointer().GPaintHandlers.MouseLeave != nullptr);

    // Each axis keeps its own half-range: over x -10..10, y -5..5 the point (4, -1) becomes
    // the middle of x -6..14, y -6..4.
    MainScale->SetArea(LImage, -10, -5, 10, 5, true);
    DoubleClick(Pixel(4, -1));
    ExpectView(-6, 14, -6, 4);
}

// Wheel notches within the wait add up to one zoom about the pointer, committed by the timer;
// near the middle the zoom keeps the middle; the factor of one gesture stays within 1/10..10.
TEST_F(ZoomPan, WheelNotchesAddUpToOneZoom) {
    const int redraws = Redraws();
    for (int i = 0; i < 5; ++i) Wheel({300, 100}, 120);
    EXPECT_EQ(Redraws(), redraws);
    EXPECT_TRUE(form->Zoom().TimerWheel->isActive());
    EXPECT_EQ(form->Zoom().TimerWheel->interval(), 700);
    EXPECT_TRUE(form->Area().MImage->isVisible());
    Save(form->grab().toImage(), "zoom_preview_wheel.png");
    form->Zoom().TimerWheelTimer();
    EXPECT_EQ(Redraws(), redraws + 1);
    EXPECT_FALSE(form->Area().MImage->isVisible());
    EXPECT_FALSE(form->Zoom().TimerWheel->isActive());
    const double f = std::exp(0.3);
    ExpectView(5 - 15 / f, 5 + 5 / f, 5 - 15 / f, 5 + 5 / f);

    AreaUndo();
    Wheel({210, 195}, -120);
    form->Zoom().TimerWheelTimer();
    const double g = std::exp(-0.06);
    ExpectView(-10 / g, 10 / g, -10 / g, 10 / g);

    AreaUndo();
    for (int i = 0; i < 40; ++i) Wheel({200, 200}, -120);
    Save(form->grab().toImage(), "zoom_preview_wheel_out.png");
    form->Zoom().TimerWheelTimer();
    ExpectView(-100, 100, -100, 100);

    // Over the frame, outside the drawing area, the wheel does nothing.
    AreaUndo();
    Wheel({-3, 100}, 120);
    EXPECT_FALSE(form->Zoom().TimerWheel->isActive());
}

// Every commit of the view shows its range in the status bar at once, with no pointer move.
TEST_F(ZoomPan, EachCommitShowsTheNewRange) {
    const auto rangeOfView = [] {
        const ScaleT& s = *MainScale;
        const auto axis = [](const ScaleSubT& a) {
            return FormatNumberText(a, 0, a.Low) + QStringLiteral(" < ") + a.Sletter +
                   QStringLiteral(" < ") + FormatNumberText(a, 0, a.High);
        };
        return axis(s.x) + QStringLiteral(" ") + ListSeparatorChar() + QStringLiteral(" ") +
               axis(s.y);
    };
    const struct {
        const char* what;
        std::function<void()> commit;
    } steps[] = {
        {"wheel",
         [&] {
             Wheel({300, 100}, 120);
             form->Zoom().TimerWheelTimer();
         }},
        {"pan release",
         [&] {
             Drag({200, 200}, {240, 180}, Qt::RightButton);
         }},
        {"zoom tool release",
         [&] {
             form->SetMode(TGraphMode::Zoom);
             Drag({100, 100}, {300, 200});
             form->SetMode(TGraphMode::Normal);
         }},
        {"view undo", [&] { form->Palette().tbUndo->click(); }},
        {"double click",
         [&] {
             DoubleClick({280, 240});
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const QString before = rangeOfView();
        step.commit();
        ASSERT_NE(rangeOfView(), before);
        EXPECT_EQ(form->Status().HintText(), rangeOfView());
    }
}

// Over a background picture the preview holds the graph alone with its white transparent.
TEST_F(ZoomPan, PreviewOverABackgroundLetsThePictureThrough) {
    TShownPicture picture;
    picture.size = QSize(50, 50);
    picture.whole.SetSize(50, 50);
    picture.whole.Fill(0x00FF00);
    GraphAreaForm().BackgroundPicture = [&picture] { return &picture; };
    BackgroundOn = true;
    Redraw();
    Wheel({300, 100}, 120);
    EXPECT_TRUE(form->Area().MImage->pixmap().hasAlpha());
    form->Zoom().TimerWheelTimer();
    BackgroundOn = false;
    GraphAreaForm().BackgroundPicture = [] { return static_cast<const TShownPicture*>(nullptr); };
    Wheel({300, 100}, 120);
    EXPECT_FALSE(form->Area().MImage->pixmap().hasAlpha());
    form->Zoom().TimerWheelTimer();
}

// Esc or another mode in the middle of a zoom or pan drag ends it: the preview goes, the view
// stays, and neither the release nor the next move of the new mode drags anything.
TEST_F(ZoomPan, AModeChangeCancelsTheDrag) {
    using enum TGraphMode;
    const struct {
        const char* name;
        TGraphMode mode;
        Qt::MouseButton button;
        TGraphMode next; // Normal: by Esc
    } cases[] = {
        {"zoom drag, Esc", Zoom, Qt::LeftButton, Normal},
        {"zoom drag, pen", Zoom, Qt::LeftButton, FreePen},
        {"pan of the normal mode, plot", Normal, Qt::RightButton, Plot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->SetMode(c.mode);
        Move({100, 100});
        Press({100, 100}, c.button);
        DragTo({100, 100}, {300, 300});
        ASSERT_TRUE(form->Area().MImage->isVisible());
        const int redraws = Redraws();
        if (c.next == Normal)
            QTest::keyClick(form.get(), Qt::Key_Escape);
        else
            form->SetMode(c.next);
        EXPECT_EQ(form->CurrentMode(), c.next);
        EXPECT_FALSE(form->Area().MImage->isVisible());
        EXPECT_FALSE(GraphAreaForm().NowMouseDown);
        Release({300, 300}, c.button);
        DragTo({300, 300}, {320, 320});
        EXPECT_EQ(Redraws(), redraws);
        ExpectView(-10, 10, -10, 10);
        form->Menus().PopupMenuGraph->hide();
        form->SetMode(Normal);
    }
}

} // namespace
