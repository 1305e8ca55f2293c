// The free pen tool on its own: a 401 x 401 view of -10..10, layer 0 and a screen image, no
// window. Each gesture ends with the screen showing layer 0 and no eraser square, whether it
// ends by a release, by a leave or by a mode change.
#include "core/document_options.h"
#include "core/layer_images.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "graphwindow/free_pen_tool.h"
#include "tests/render/relation_fixture.h"

#include <QMouseEvent>

#include <vector>

namespace {

constexpr TColor kRed = FreePenColors[1];

class FreePenToolTest : public RelationTest {
protected:
    void SetUp() override {
        RelationTest::SetUp();
        View(400, 400, -10, 10, -10, 10);
        savedLayer.Assign(LImage[0]);
        savedColor = MarkerColorNo;
        savedSize = MarkerSize;
        MarkerColorNo = 1;
        MarkerSize = 3;
        InvertDisplay = false;
        LImage[0].SetSize(401, 401);
        LImage[0].Fill(clWhite);
        screen.SetSize(401, 401);
        screen.Fill(clWhite);
        freePen.init();
        freePen.Lastposition = TPoint(-100, -100);
        tool = std::make_unique<TFreePenTool>(Host());
        tool->ImageBackup(LImage[0]);
    }
    // The tool's window: the screen image, layer 0 as its repaint, and records of the calls.
    TFreePenHost Host() {
        TFreePenHost host;
        host.Screen = [this]() -> TCanvas& { return screen.Canvas(); };
        host.ScreenChanged = [] {};
        host.Repaint = [this] {
            screen.Canvas().CopyMode = SRCCOPY;
            screen.Canvas().Draw(0, 0, LImage[0]);
        };
        host.Inside = [](QPoint p) { return QRect(0, 0, 401, 401).contains(p); };
        host.SetCursor = [this](TCursor c) { cursors.push_back(c); };
        host.SetPopupOn = [this](bool on) { popupOn = on; };
        return host;
    }
    void TearDown() override {
        tool.reset();
        freePen.init();
        MarkerColorNo = savedColor;
        MarkerSize = savedSize;
        LImage[0].Assign(savedLayer);
        RelationTest::TearDown();
    }

    void Send(QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers keys) {
        const QMouseEvent m(type, p, p, b, b, keys);
        switch (type) {
        case QEvent::MouseButtonPress: tool->MouseDown(m); break;
        case QEvent::MouseMove: tool->MouseMove(m); break;
        default: tool->MouseUp(m); break;
        }
    }
    bool ScreenShowsLayer() const { return screen.Image() == LImage[0].Image(); }
    // Outside r the screen shows layer 0.
    bool ScreenShowsLayerOutside(QRect r) const {
        const QImage& a = screen.Image();
        const QImage& b = LImage[0].Image();
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (!r.contains(x, y) && a.pixel(x, y) != b.pixel(x, y)) return false;
        return true;
    }

    TBitmap screen;
    TBitmap savedLayer;
    std::unique_ptr<TFreePenTool> tool;
    std::vector<TCursor> cursors;
    bool popupOn = true;
    int savedColor = 0;
    int savedSize = 0;
};

// Press, moves and an end in each way: drawing keeps the stroke, erasing takes it away where
// the square passed; the eraser square shows while the erasing lasts and never after it.
TEST_F(FreePenToolTest, EveryEndLeavesTheScreenAsLayerZero) {
    enum End { Release, Leave, Cancel };
    struct Case {
        const char* name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
        std::vector<QPoint> path; // press at the first, moves through the others
        End end;
        bool strokeAt125; // layer 0 shows a stroke at (125, 100) afterwards
    };
    const std::vector<Case> cases = {
        {"draw, release", Qt::LeftButton, {}, {{100, 100}, {125, 100}, {150, 100}}, Release, true},
        {"draw, mode change", Qt::LeftButton, {}, {{100, 100}, {125, 100}}, Cancel, true},
        {"draw, leave", Qt::LeftButton, {}, {{100, 100}, {125, 100}, {500, 100}}, Leave, true},
        {"erase right, release", Qt::RightButton, {}, {{120, 100}, {125, 100}}, Release, false},
        {"erase Shift, release",
         Qt::LeftButton,
         Qt::ShiftModifier,
         {{120, 100}, {125, 100}},
         Release,
         false},
        {"erase, mode change", Qt::RightButton, {}, {{120, 100}, {125, 100}}, Cancel, false},
        // Out and back in: the square left with the pointer and comes back with it alone.
        {"erase, out and back",
         Qt::RightButton,
         {},
         {{120, 100}, {500, 100}, {125, 100}},
         Release,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freePen.init();
        freePen.Lastposition = TPoint(-100, -100);
        LImage[0].Fill(clWhite);
        tool->ImageBackup(LImage[0]);
        const bool erasing = c.button == Qt::RightButton || c.keys.testFlag(Qt::ShiftModifier);
        if (erasing) {
            // A stroke along y = 100 to take away.
            Send(QEvent::MouseButtonPress, {60, 100}, Qt::LeftButton, {});
            for (int x = 70; x <= 180; x += 10) Send(QEvent::MouseMove, {x, 100}, Qt::NoButton, {});
            Send(QEvent::MouseButtonRelease, {180, 100}, Qt::LeftButton, {});
            ASSERT_EQ(LImage[0].Canvas().GetPixel(125, 100), kRed);
        }
        Send(QEvent::MouseButtonPress, c.path.front(), c.button, c.keys);
        for (std::size_t i = 1; i < c.path.size(); ++i)
            Send(QEvent::MouseMove, c.path[i], Qt::NoButton, c.keys);
        EXPECT_EQ(tool->State().Erasing, erasing);
        EXPECT_EQ(tool->EraserShown(), erasing && c.path.back().x() <= 400);
        // The one square on the screen is the one at the pointer.
        const int h = 2 * MarkerSize + 10 + 1;
        if (erasing) {
            EXPECT_TRUE(ScreenShowsLayerOutside(
                QRect(c.path.back() - QPoint(h, h), c.path.back() + QPoint(h, h))));
        }
        switch (c.end) {
        case Release: Send(QEvent::MouseButtonRelease, c.path.back(), c.button, c.keys); break;
        case Leave: tool->MouseLeave(); break;
        case Cancel: tool->Cancel(); break;
        }
        EXPECT_FALSE(tool->EraserShown());
        EXPECT_TRUE(ScreenShowsLayer());
        EXPECT_EQ(LImage[0].Canvas().GetPixel(125, 100) == kRed, c.strokeAt125);
        if (c.end != Leave || !erasing) {
            EXPECT_FALSE(tool->State().PenDown);
        }
    }
}

// A middle press, or a press while a stroke goes on, only ends the stroke. Every press takes
// the context menu away; a right click that does not move opens it at its release, a stroke
// that moves does not, nor does a right click during a pinch.
TEST_F(FreePenToolTest, PressesThatEndAndTheMenu) {
    std::vector<QPoint> menus;
    bool pinch = false;
    TFreePenHost host = Host();
    host.PopupMenu = [&](QPoint at) { menus.push_back(at); };
    host.PinchOn = [&] { return pinch; };
    tool = std::make_unique<TFreePenTool>(std::move(host));
    tool->ImageBackup(LImage[0]);

    Send(QEvent::MouseButtonPress, {100, 100}, Qt::MiddleButton, {});
    EXPECT_FALSE(tool->State().PenDown);
    popupOn = true;
    Send(QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, {});
    EXPECT_FALSE(popupOn);
    EXPECT_TRUE(tool->State().PenDown);
    Send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, {});
    EXPECT_FALSE(tool->State().PenDown);
    Send(QEvent::MouseButtonRelease, {100, 100}, Qt::RightButton, {});
    tool->Cancel();
    EXPECT_FALSE(tool->EraserShown());
    EXPECT_TRUE(ScreenShowsLayer());
    EXPECT_TRUE(menus.empty());

    Send(QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, {});
    Send(QEvent::MouseButtonRelease, {100, 100}, Qt::RightButton, {});
    EXPECT_EQ(menus, std::vector<QPoint>{QPoint(100, 100)});
    EXPECT_FALSE(tool->EraserShown());
    EXPECT_TRUE(ScreenShowsLayer());
    Send(QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, {});
    Send(QEvent::MouseMove, {110, 100}, Qt::NoButton, {});
    Send(QEvent::MouseButtonRelease, {110, 100}, Qt::RightButton, {});
    EXPECT_EQ(menus.size(), 1);
    pinch = true;
    Send(QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, {});
    Send(QEvent::MouseButtonRelease, {100, 100}, Qt::RightButton, {});
    EXPECT_EQ(menus.size(), 1);
    pinch = false;

    Send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, {});
    Send(QEvent::MouseMove, {140, 100}, Qt::NoButton, {});
    Send(QEvent::MouseButtonRelease, {140, 100}, Qt::LeftButton, {});
    EXPECT_EQ(cursors.back(), crPen);
    EXPECT_EQ(menus.size(), 1);
}

} // namespace
