// The free pen: the stroke store (capacity, erasing by pixel rectangle, filling in a stroke),
// the drawing of pens and markers, and the pointer handlers of the pen mode over a white graph.
#include "core/palette.h"
#include "graphwindow/free_pen.h"
#include "graphwindow/graph_popup_menu.h"
#include "tests/ui/graph_pointer_fixture.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QToolButton>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

constexpr TColor kRed = FreePenColors[1];  // an opaque pen
constexpr TColor kBlue = FreePenColors[2]; // a marker
constexpr TColor kGrey = 0x909090;

TColor Inverted(TColor c) {
    return c ^ 0xFFFFFF;
}

class FreePen : public GraphPointerTest {
protected:
    void SetUp() override {
        GraphPointerTest::SetUp();
        MarkerColorNo = 1;
        MarkerSize = 3;
        InvertDisplay = false;
        LImage[0].Fill(clWhite);
        form->GPaintPaint();
        form->Palette().tbfreepen->click();
        ASSERT_EQ(form->CurrentMode(), TGraphMode::FreePen);
    }
    void TearDown() override {
        InvertDisplay = false;
        GraphPointerTest::TearDown();
    }

    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
        QMouseEvent e(type, p, form->Area().GPaint->mapToGlobal(p), button, buttons, keys);
        QApplication::sendEvent(form->Area().GPaint, &e);
    }
    void Down(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
        buttons |= b;
        Send(QEvent::MouseButtonPress, p, b, keys);
    }
    void To(QPoint p, Qt::KeyboardModifiers keys = {}) {
        Send(QEvent::MouseMove, p, Qt::NoButton, keys);
    }
    void Up(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
        buttons &= ~b;
        Send(QEvent::MouseButtonRelease, p, b, keys);
    }
    // Press at the first point, move through the others, release at the last.
    void Drag(std::initializer_list<QPoint> path, Qt::MouseButton b = Qt::LeftButton,
              Qt::KeyboardModifiers keys = {}) {
        Down(*path.begin(), b, keys);
        for (auto p = path.begin() + 1; p != path.end(); ++p) To(*p, keys);
        Up(*(path.end() - 1), b, keys);
    }

    static TColor Layer(int x, int y) { return LImage[0].Canvas().GetPixel(x, y); }
    TColor Screen(int x, int y) const {
        return Rgb32ToColor(form->Area().GPaint->ScreenImage().pixel(x, y));
    }
    static void Save(const TBitmap& b, const char* name) {
        EXPECT_TRUE(b.Image().save(QDir(QCoreApplication::applicationDirPath()).filePath(name)));
    }
    // The largest distance in pixels between neighbouring points first..last.
    static Extended LargestGap(int first, int last) {
        Extended gap = 0;
        for (int i = first + 1; i <= last; ++i) {
            const TFreePenPoint& a = freePen.Point(i - 1);
            const TFreePenPoint& b = freePen.Point(i);
            gap = std::max(gap, std::hypot((b.X - a.X) * MainScale->x.Ratio,
                                           (b.Y - a.Y) * MainScale->y.Ratio));
        }
        return gap;
    }

    Qt::MouseButtons buttons;
};

// The store takes 10000 points; erasing removes the points inside a pixel rectangle and moves
// the start of the stroke under way down by the points removed at or before it.
TEST_F(FreePen, StoreCapacityAndErasingByRectangle) {
    freePen.init();
    for (int i = 0; i < TfreePen::MaxPoints + 5; ++i) freePen.add(0, 0, 1, 3);
    EXPECT_EQ(freePen.lastPointNo, TfreePen::MaxPoints);

    struct Case {
        const char* name;
        int drawOnNo;
        QRect erased; // pixels; the points lie at world x = 0..4 (pixels 200, 220, .. 280)
        std::vector<Extended> kept;
        int drawOnNoAfter;
    };
    const Case cases[] = {
        {"between strokes", 6, QRect(QPoint(215, 195), QPoint(240, 205)), {0, 3, 4}, 4},
        {"after the stroke start", 3, QRect(QPoint(255, 190), QPoint(265, 210)), {0, 1, 2, 4}, 3},
        {"before the stroke start", 3, QRect(QPoint(190, 190), QPoint(205, 210)), {1, 2, 3, 4}, 2},
        {"bounds included", 6, QRect(QPoint(220, 200), QPoint(220, 200)), {0, 2, 3, 4}, 5},
        {"everything", 1, QRect(QPoint(0, 0), QPoint(400, 400)), {}, 1},
    };
    for (const Case& c : cases) {
        freePen.init();
        for (int x = 0; x <= 4; ++x) freePen.add(x, 0, 1, 3);
        freePen.DrawOnNo = c.drawOnNo;
        // Corners in either order.
        freePen.Delete(c.erased.right(), c.erased.bottom(), c.erased.left(), c.erased.top());
        std::vector<Extended> kept;
        for (int i = 1; i <= freePen.lastPointNo; ++i) kept.push_back(freePen.Point(i).X);
        EXPECT_EQ(kept, c.kept) << c.name;
        EXPECT_EQ(freePen.DrawOnNo, c.drawOnNoAfter) << c.name;
    }
}

// A finished stroke is filled in at (2 x width) div 3 pixels (3 when that is 0), each segment
// with its start's colour and its end's width; inner joints are stored twice.
TEST_F(FreePen, InterpolationSpacing) {
    struct Case {
        std::uint8_t width;
        Extended spacing;
    };
    for (const Case c : {Case{3, 2}, Case{1, 3}, Case{0, 3}, Case{8, 5}}) {
        freePen.init();
        freePen.add(9, 9, 4, 1); // an earlier stroke stays as it is
        freePen.DrawOnNo = 2;
        freePen.add(0, 0, 2, 7);
        freePen.add(2.05L, 0, 6, c.width);      // 41 pixels to the right
        freePen.add(2.05L, -1.03L, 0, c.width); // 20.6 pixels down
        freePen.Interpolate();
        const int n = freePen.lastPointNo;
        EXPECT_EQ(freePen.DrawOnNo, n + 1);
        EXPECT_EQ(freePen.Point(1).X, 9);
        EXPECT_NEAR(double(LargestGap(2, n)), double(c.spacing), 1e-9) << int(c.width);
        // Both segments in steps from their start, each end once, the joint twice.
        EXPECT_EQ(n - 1, int(41 / c.spacing) + int(20.6L / c.spacing) + 4) << int(c.width);
        int first = 0, second = 0, joints = 0;
        for (int i = 2; i <= n; ++i) {
            const TFreePenPoint& p = freePen.Point(i);
            EXPECT_EQ(p.Width, c.width);
            (p.ColorNo == 2 ? first : second) += 1;
            if (p.X == 2.05L && p.Y == 0) ++joints;
            if (p.ColorNo == 2) {
                EXPECT_EQ(p.Y, 0);
            } else {
                EXPECT_EQ(p.ColorNo, 6);
            }
        }
        EXPECT_EQ(joints, 2);
        EXPECT_EQ(first, int(41 / c.spacing) + 2);
        EXPECT_EQ(freePen.Point(n).Y, -1.03L);
    }
}

// Pens are solid discs, markers colour every other pixel of theirs; a marker drawn twice looks
// as drawn once. Inverted drawing inverts the colour even right after a plain drawing of the
// same colour number.
TEST_F(FreePen, PensAndMarkers) {
    TBitmap b(60, 30);
    b.Fill(clWhite);
    freePen.init();
    freePen.add(MainScale->x.VtoW(10), MainScale->y.VtoW(10), 1, 3);
    freePen.add(MainScale->x.VtoW(30), MainScale->y.VtoW(10), 2, 3);
    freePen.add(MainScale->x.VtoW(50), MainScale->y.VtoW(10), 2, 3);
    freePen.DrawPoint(b.Canvas(), 1, false);
    freePen.DrawPoint(b.Canvas(), 2, false);
    freePen.DrawPoint(b.Canvas(), 2, false);
    freePen.DrawPoint(b.Canvas(), 3, true);
    Save(b, "free_pen_discs.png");
    const TCanvas& c = b.Canvas();
    EXPECT_EQ(c.GetPixel(10, 10), kRed);
    EXPECT_EQ(c.GetPixel(13, 10), kRed); // a disc of radius 4 for width 3
    EXPECT_EQ(c.GetPixel(16, 10), clWhite);
    EXPECT_EQ(c.GetPixel(30, 10), kBlue); // x + y even
    EXPECT_EQ(c.GetPixel(31, 10), clWhite);
    EXPECT_EQ(c.GetPixel(32, 10), kBlue);
    EXPECT_EQ(c.GetPixel(50, 10), Inverted(kBlue));
    EXPECT_EQ(c.GetPixel(51, 10), clWhite);
}

// A left drag draws each sampled point at once onto layer 0 and the screen; the release fills
// the gaps between them and draws the stroke again.
TEST_F(FreePen, ADragDrawsAndTheReleaseFillsIn) {
    Down(QPoint(100, 100));
    To(QPoint(110, 100));
    To(QPoint(140, 100));
    EXPECT_EQ(freePen.lastPointNo, 3);
    EXPECT_EQ(Layer(110, 100), kRed);
    EXPECT_EQ(Screen(140, 100), kRed);
    EXPECT_EQ(Layer(125, 100), clWhite); // between two samples
    EXPECT_FALSE(form->Pointer().GPaintPopupOn);
    Up(QPoint(140, 100));
    EXPECT_FALSE(form->PenTool().State().PenDown);
    EXPECT_GT(freePen.lastPointNo, 3);
    EXPECT_LE(LargestGap(1, freePen.lastPointNo), 2 + 1e-9);
    EXPECT_EQ(freePen.DrawOnNo, freePen.lastPointNo + 1);
    EXPECT_EQ(Layer(125, 100), kRed);
    EXPECT_EQ(Screen(125, 100), kRed);
    const TFreePenPoint& first = freePen.Point(1);
    EXPECT_EQ(first.X, MainScale->x.VtoW(100));
    EXPECT_EQ(first.Y, MainScale->y.VtoW(100));
    EXPECT_EQ(first.ColorNo, 1);
    EXPECT_EQ(first.Width, 3);

    // A marker in a second stroke: every other pixel.
    MarkerColorNo = 2;
    Drag({QPoint(100, 200), QPoint(140, 200), QPoint(180, 220)});
    EXPECT_EQ(Layer(120, 200), kBlue);
    EXPECT_EQ(Layer(121, 200), clWhite);
    Save(LImage[0], "free_pen_strokes.png");

    // Points are sampled 2 pixels apart (|dx| + |dy|), also at a new press.
    const int n = freePen.lastPointNo;
    const QPoint last = freePen.Lastposition;
    Down(last + QPoint(1, 0));
    EXPECT_EQ(freePen.lastPointNo, n);
    To(last + QPoint(1, 1));
    EXPECT_EQ(freePen.lastPointNo, n + 1);
    Up(last + QPoint(1, 1));
}

// A right drag or a Shift drag erases the points under the square and restores the graph
// there; the release draws what is left.
TEST_F(FreePen, RightOrShiftDragErases) {
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
    };
    for (const Case c : {Case{Qt::RightButton, {}}, Case{Qt::LeftButton, Qt::ShiftModifier}}) {
        freePen.init();
        LImage[0].Fill(clWhite);
        form->GPaintPaint();
        Drag({QPoint(100, 100), QPoint(300, 100)});
        ASSERT_EQ(Layer(200, 100), kRed);
        // The square reaches 2 x 3 + 10 = 16 pixels from the pointer.
        Down(QPoint(200, 120), c.button, c.keys);
        EXPECT_TRUE(form->PenTool().State().Erasing);
        To(QPoint(200, 110), c.keys);
        EXPECT_EQ(Layer(200, 100), clWhite);
        EXPECT_EQ(Screen(200, 100), clWhite);
        EXPECT_EQ(Layer(180, 100), kRed);
        for (int i = 1; i <= freePen.lastPointNo; ++i)
            EXPECT_GE(std::abs(MainScale->x.WtoV(freePen.Point(i).X) - 200), 16);
        Up(QPoint(200, 110), c.button, c.keys);
        EXPECT_FALSE(form->PenTool().State().PenDown);
        EXPECT_EQ(Layer(200, 100), clWhite);
        EXPECT_EQ(Screen(180, 100), kRed);
        // The eraser square is gone from the screen.
        EXPECT_EQ(Screen(184, 110), clWhite);
    }
}

// The context-menu event comes right after the right press (as on X11) or after the release:
// either way a right click that does not move opens the menu once the button is up, and a right
// drag erases under a graph without a menu over it.
TEST_F(FreePen, RightClickOpensTheMenuRightDragErases) {
    QMenu& menu = *form->Menus().PopupMenuGraph;
    auto contextMenu = [this](QPoint p) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, form->Area().GPaint->mapToGlobal(p));
        QCoreApplication::sendEvent(form->Area().GPaint, &e);
    };
    for (const bool atPress : {true, false}) {
        SCOPED_TRACE(atPress ? "menu event at the press" : "menu event at the release");
        freePen.init();
        LImage[0].Fill(clWhite);
        form->GPaintPaint();
        Drag({QPoint(100, 100), QPoint(300, 100)});
        ASSERT_EQ(Layer(200, 100), kRed);

        Down(QPoint(200, 120), Qt::RightButton);
        if (atPress) contextMenu(QPoint(200, 120));
        EXPECT_FALSE(menu.isVisible());
        To(QPoint(200, 110));
        To(QPoint(220, 110));
        Up(QPoint(220, 110), Qt::RightButton);
        if (!atPress) contextMenu(QPoint(220, 110));
        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(Layer(200, 100), clWhite);
        EXPECT_EQ(Screen(210, 100), clWhite);
        EXPECT_EQ(Screen(150, 100), kRed);

        Down(QPoint(50, 50), Qt::RightButton);
        if (atPress) contextMenu(QPoint(50, 50));
        EXPECT_FALSE(menu.isVisible());
        Up(QPoint(50, 50), Qt::RightButton);
        if (!atPress) contextMenu(QPoint(50, 50));
        EXPECT_TRUE(menu.isVisible());
        menu.hide();
    }
}

// Leaving the drawing area ends a drawing stroke but not an erasing one, which goes on when
// the pointer comes back, until a release over the area.
TEST_F(FreePen, LeavingTheArea) {
    Down(QPoint(100, 100));
    To(QPoint(120, 100));
    To(QPoint(-5, 100));
    EXPECT_FALSE(form->PenTool().State().PenDown);
    EXPECT_EQ(freePen.DrawOnNo, freePen.lastPointNo + 1);
    EXPECT_GT(freePen.lastPointNo, 2);
    const int n = freePen.lastPointNo;
    To(QPoint(150, 100));
    EXPECT_EQ(freePen.lastPointNo, n);
    Up(QPoint(150, 100));
    EXPECT_EQ(Layer(110, 100), kRed);

    Down(QPoint(200, 200), Qt::RightButton);
    To(QPoint(405, 200));
    EXPECT_TRUE(form->PenTool().State().PenDown);
    Up(QPoint(405, 200), Qt::RightButton); // outside: the area never sees it
    EXPECT_TRUE(form->PenTool().State().PenDown);
    To(QPoint(110, 100));
    EXPECT_LT(freePen.lastPointNo, n);
    EXPECT_EQ(Layer(110, 100), clWhite);
    Down(QPoint(110, 100), Qt::RightButton);
    EXPECT_FALSE(form->PenTool().State().PenDown); // a press while the stroke goes on only ends it
    Up(QPoint(110, 100), Qt::RightButton);
}

// With 10000 points stored a stroke adds nothing; erasing makes room again.
TEST_F(FreePen, AFullStore) {
    for (int i = 0; i < TfreePen::MaxPoints; ++i) freePen.add(-9, -9, 1, 3);
    freePen.DrawOnNo = TfreePen::MaxPoints + 1;
    Drag({QPoint(100, 300), QPoint(120, 300), QPoint(140, 300)});
    EXPECT_EQ(freePen.lastPointNo, TfreePen::MaxPoints);
    EXPECT_EQ(Layer(130, 300), clWhite);
    const QPoint at(MainScale->x.WtoV(-9), MainScale->y.WtoV(-9));
    Drag({at + QPoint(0, 5), at}, Qt::RightButton);
    EXPECT_EQ(freePen.lastPointNo, 0);
    Drag({QPoint(100, 300), QPoint(120, 300)});
    EXPECT_GT(freePen.lastPointNo, 0);
    EXPECT_EQ(Layer(110, 300), kRed);
}

// On the inverted display layer 0 takes the inverted colours, so that pens and markers show
// in their own colours.
TEST_F(FreePen, InvertedDisplayShowsTheOwnColours) {
    InvertDisplay = true;
    LImage[0].Fill(clWhite);
    form->GPaintPaint();
    Down(QPoint(100, 100));
    To(QPoint(120, 100));
    EXPECT_EQ(Screen(120, 100), kRed);
    Up(QPoint(120, 100));
    MarkerColorNo = 2;
    Drag({QPoint(100, 200), QPoint(120, 200)});
    EXPECT_EQ(Layer(110, 100), Inverted(kRed));
    EXPECT_EQ(Screen(110, 100), kRed);
    EXPECT_EQ(Layer(110, 200), Inverted(kBlue));
    EXPECT_EQ(Screen(110, 200), kBlue);
    EXPECT_EQ(Screen(111, 200), clBlack); // the graph's white, inverted
    TBitmap screen;
    screen.Assign(form->Area().GPaint->ScreenImage());
    Save(screen, "free_pen_inverted.png");
}

// The eraser restores the graph as it was when the strokes began, even when the graph was
// redrawn without strokes after the pen mode was entered; clearing an empty store leaves the
// graph alone.
TEST_F(FreePen, ErasingRestoresTheCurrentGraph) {
    LImage[0].Fill(kGrey); // a redraw while no strokes were stored
    form->GPaintPaint();
    form->Palette().sbFEraser->click();
    EXPECT_EQ(Layer(5, 5), kGrey);
    Drag({QPoint(100, 100), QPoint(130, 100)});
    Drag({QPoint(115, 120), QPoint(115, 100)}, Qt::RightButton);
    EXPECT_EQ(Layer(115, 100), kGrey);
    Drag({QPoint(100, 200), QPoint(130, 200)});
    form->Palette().sbFEraser->click();
    EXPECT_TRUE(freePen.empty());
    EXPECT_EQ(Layer(115, 200), kGrey);
    EXPECT_EQ(Screen(115, 200), kGrey);
}

// Strokes are kept in world coordinates: a redraw of another view draws them where their
// world points now lie. A new document empties the store.
TEST_F(FreePen, StrokesFollowTheView) {
    const QPoint at = Pixel(1, 1);
    Drag({at, at + QPoint(4, 0)});
    MainScale->SetArea(LImage, -5, -5, 5, 5, false);
    Redraw();
    EXPECT_EQ(Layer(MainScale->x.WtoV(1) + 2, MainScale->y.WtoV(1)), kRed);
    Save(LImage[0], "free_pen_zoomed.png");
    form->SetStatus();
    EXPECT_TRUE(freePen.empty());
    EXPECT_EQ(form->CurrentMode(), TGraphMode::Normal);
}

} // namespace
