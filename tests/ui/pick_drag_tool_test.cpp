// The pick and drag tool on its own: a 401 x 401 view of -10..10 (20 pixels a unit, world (0, 0)
// at pixel (200, 200)), layer 0 and a screen image, fakes of the dialogs and no window. Each
// gesture in each mode reaches the document it reached inside the window, and whether it ends
// by a release, Esc, a focus loss or a mode change, the screen shows layer 0 again with no mark
// of the tool left on it.
#include "app/module_order.h"
#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/object_lookup.h"
#include "core/point_records.h"
#include "core/template_records.h"
#include "document/document_history.h"
#include "engine/compile_entry.h"
#include "engine/token_table.h"
#include "graphwindow/pick_drag_tool.h"
#include "platform/bitmap.h"
#include "render/change_tracking.h"
#include "render/coordinate_text.h"
#include "render/segment_list.h"
#include "render/set_scales.h"
#include "tests/support/recording_services.h"
#include "tests/ui/drag_document.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int P = 1, C = 3;

class PickDragToolTest : public ::testing::Test, public DragDocument {
protected:
    void SetUp() override {
        InitializeModules();
        ClearAllObjects();
        Segments.Init();
        DragSnapped = false;
        services.emplace();
        MainScale->x.VHigh = MainScale->y.VHigh = 400;
        for (int i = 0; i <= LastLayer; ++i) LImage[i].SetSize(401, 401);
        screen.SetSize(401, 401);
        GraphWindowServices& g = GraphAreaForm();
        g.PaintBoxCanvas = [this] { return &screen.Canvas(); };
        // The window's redraw: layer 0 copied onto the screen, which holds no mark afterwards.
        g.Repaint = [this] {
            ++repaints;
            screen.Canvas().CopyMode = SRCCOPY;
            screen.Canvas().Draw(0, 0, LImage[0]);
            if (tool) tool->ScreenRepainted();
        };
        AreaRectify = false;
        MainScale->SetArea(LImage, -10, -10, 10, 10, true);

        TPickDragHost host;
        host.Screen = [this]() -> TCanvas& { return screen.Canvas(); };
        host.Inside = [](QPoint p) { return QRect(0, 0, 401, 401).contains(p); };
        host.Mode = [this] { return mode; };
        host.SetMode = [this](TGraphMode m) {
            asked.push_back("SetMode");
            ChangeMode(m);
        };
        host.HandToZoom = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            asked.push_back("HandToZoom");
        };
        host.SegmentDialogExists = [this] { return segmentDialog; };
        host.SetPopupOn = [this](bool on) { popupOn = on; };
        panel.ShowPntRowText = [this](int n) { typeset.push_back(n); };
        dialogs.SegInsertVertex = [this](const QString& v) { vertices.push_back(v); };
        dialogs.SegVertexText = [] { return QString(); };
        tool = std::make_unique<TPickDragTool>(std::move(host), dialogs, panel);
    }
    void TearDown() override {
        tool.reset();
        DragSnapped = false;
        GraphAreaForm().NowMouseDown = false;
        services.reset();
        ProjectModified = false;
        InitializeModules();
    }

    // The window's mode switch: the tool's gesture ends first; layer 0 shows again in every
    // mode but the zoom tool's, which keeps the screen as it is.
    void ChangeMode(TGraphMode m) {
        tool->Cancel();
        mode = m;
        if (m != TGraphMode::Zoom) GraphAreaForm().Repaint();
    }
    void Send(QEvent::Type type, QPoint p, Qt::MouseButton b = Qt::LeftButton,
              Qt::KeyboardModifiers keys = {}) {
        if (type == QEvent::MouseButtonPress) held |= b;
        if (type == QEvent::MouseButtonRelease) held &= ~b;
        const QMouseEvent m(type, p, p, type == QEvent::MouseMove ? Qt::NoButton : b, held, keys);
        switch (type) {
        case QEvent::MouseButtonPress: tool->MouseDown(m); break;
        case QEvent::MouseMove: tool->MouseMove(m); break;
        default: tool->MouseUp(m); break;
        }
    }
    bool ScreenShowsLayer() const { return screen.Image() == LImage[0].Image(); }
    std::string Texts(int i) const {
        return (PntFunctions[i].px.TextType + QChar(' ') + PntFunctions[i].Py.TextType)
            .toStdString();
    }

    std::optional<RecordingServices> services;
    TBitmap screen;
    DialogLink dialogs;
    DataPanelLink panel;
    std::unique_ptr<TPickDragTool> tool;
    TGraphMode mode = TGraphMode::Normal;
    bool segmentDialog = false;
    bool popupOn = true;
    int repaints = 0;
    Qt::MouseButtons held;
    std::vector<std::string> asked;
    std::vector<int> typeset;
    std::vector<QString> vertices;
};

enum class End { Release, Esc, FocusLoss, ModeChange };

// The pointer comes to P at (2, 3), presses, moves to (4, 1) and the gesture ends. In the
// normal mode the drag writes P and an end other than the release keeps what it wrote, as a
// second button does. The placing modes drag nothing: their click at the release plots at the
// marker (a new point H, or a vertex of the figure dialog), and cancelled before the release
// they store nothing. A press just left of the drawing area, on its border, is no click, though
// the release is inside.
TEST_F(PickDragToolTest, EachModeAndEachEndReachesItsDocument) {
    struct Case {
        TGraphMode mode;
        bool segmentDialog;
        End end;
        const char* p; // P's x and y texts afterwards
        const char* h; // H's (8) texts afterwards; "" when H is empty
        int vertices;  // letters sent to the figure dialog
        bool modified;
        bool vertexMark; // the figure dialog's click leaves its mark until the next redraw
        bool pressOutside = false;
    };
    const Case cases[] = {
        {TGraphMode::Normal, false, End::Release, "4.00 1.00", "", 0, true, false},
        {TGraphMode::Normal, false, End::Esc, "4.00 1.00", "", 0, true, false},
        {TGraphMode::Normal, false, End::FocusLoss, "4.00 1.00", "", 0, true, false},
        {TGraphMode::Normal, false, End::ModeChange, "4.00 1.00", "", 0, true, false},
        {TGraphMode::Plot, false, End::Release, "2 3", " 4.00  1.00", 0, true, false},
        {TGraphMode::Plot, false, End::Esc, "2 3", "", 0, false, false},
        {TGraphMode::Plot, false, End::ModeChange, "2 3", "", 0, false, false},
        {TGraphMode::PickFigure, false, End::Release, "2 3", "", 0, false, false},
        {TGraphMode::PickFigure, false, End::FocusLoss, "2 3", "", 0, false, false},
        {TGraphMode::FigureDialog, true, End::Release, "2 3", " 4.00  1.00", 1, true, true},
        {TGraphMode::FigureDialog, true, End::Esc, "2 3", "", 0, false, false},
        {TGraphMode::Plot, false, End::Release, "2 3", "", 0, false, false, true},
        {TGraphMode::FigureDialog, true, End::Release, "2 3", "", 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " end "
                                        << static_cast<int>(c.end)
                                        << (c.pressOutside ? " pressed outside" : ""));
        ClearAllObjects();
        ProjectModified = false;
        vertices.clear();
        mode = c.mode;
        segmentDialog = c.segmentDialog;
        Point(P, pkPoint, QStringLiteral("2"), QStringLiteral("3"));
        Redraw();
        ASSERT_TRUE(ScreenShowsLayer());
        const Extended low = MainScale->x.Low, high = MainScale->x.High;

        const QPoint press = c.pressOutside ? QPoint(-1, Pixel(2, 3).y()) : Pixel(2, 3);
        Send(QEvent::MouseMove, press);
        Send(QEvent::MouseButtonPress, press);
        Send(QEvent::MouseMove, Pixel(4, 1));
        switch (c.end) {
        case End::Release: Send(QEvent::MouseButtonRelease, Pixel(4, 1)); break;
        case End::Esc:
        case End::FocusLoss: tool->Cancel(); break;
        case End::ModeChange: ChangeMode(TGraphMode::Zoom); break;
        }
        // The placing modes' marker stays while the pointer is over the drawing area.
        tool->MouseLeave();

        EXPECT_EQ(Texts(P), c.p);
        EXPECT_EQ(PntFunctions[8].kind == pkEmpty ? std::string() : Texts(8), c.h);
        EXPECT_EQ(int(vertices.size()), c.vertices);
        EXPECT_EQ(ProjectModified, c.modified);
        EXPECT_FALSE(GraphAreaForm().NowMouseDown);
        EXPECT_EQ(MainScale->x.Low, low);
        EXPECT_EQ(MainScale->x.High, high);
        EXPECT_EQ(ScreenShowsLayer(), !c.vertexMark);
        EXPECT_FALSE(tool->xorpointon);
    }
}

// A press that picks and ends without a move leaves nothing: the highlight drawn at the press
// is taken away, and so is the line of a dragged interval end that a cancel stops short.
TEST_F(PickDragToolTest, MarksOfAGestureWithoutACommitAreTakenAway) {
    Point(P, pkPoint, QStringLiteral("2"), QStringLiteral("3"));
    Point(C, pkCircle, QStringLiteral("-5"), QStringLiteral("-5"), QStringLiteral("2"));
    PntFunctions[C].canDrag = false;
    Redraw();
    const int before = repaints;
    for (const QPoint at : {Pixel(2, 3), Pixel(-3, -5)}) {
        SCOPED_TRACE(at.x());
        Send(QEvent::MouseMove, at);
        ASSERT_EQ(tool->Ymode, 1);
        Send(QEvent::MouseButtonPress, at);
        EXPECT_FALSE(ScreenShowsLayer()); // the highlight of what the press picked
        Send(QEvent::MouseButtonRelease, at);
        EXPECT_TRUE(ScreenShowsLayer());
    }
    EXPECT_EQ(repaints, before);
    EXPECT_FALSE(ProjectModified);

    std::optional<Extended> limit;
    Iinterval.Svalue = RealValue(6);
    dialogs.IntervalStartDraggable = [] { return true; };
    dialogs.SetIntervalS = [&](Extended v) { limit = v; };
    Send(QEvent::MouseMove, Pixel(6, 0));
    ASSERT_EQ(tool->Ymode, 3);
    Send(QEvent::MouseButtonPress, Pixel(6, 0));
    Send(QEvent::MouseMove, Pixel(7, 0));
    EXPECT_FALSE(ScreenShowsLayer());
    tool->Cancel();
    EXPECT_TRUE(ScreenShowsLayer());
    EXPECT_FALSE(limit.has_value());
    EXPECT_FALSE(GraphAreaForm().NowMouseDown);
    Iinterval.Svalue = EmptyValue(1);
}

// Presses that are not the tool's own: the right and middle buttons and Shift with the left
// hand the press to the zoom tool in the normal mode; a right press in a placing mode goes
// back to the normal mode with no menu.
TEST_F(PickDragToolTest, OtherPressesGoToTheZoomToolOrLeaveThePlacingMode) {
    Point(P, pkPoint, QStringLiteral("2"), QStringLiteral("3"));
    Redraw();
    struct Case {
        TGraphMode mode;
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
        const char* asked;
        TGraphMode after;
    };
    const Case cases[] = {
        {TGraphMode::Normal, Qt::RightButton, {}, "HandToZoom", TGraphMode::Normal},
        {TGraphMode::Normal, Qt::MiddleButton, {}, "HandToZoom", TGraphMode::Normal},
        {TGraphMode::Normal, Qt::LeftButton, Qt::ShiftModifier, "HandToZoom", TGraphMode::Normal},
        {TGraphMode::Plot, Qt::RightButton, {}, "SetMode", TGraphMode::Normal},
        {TGraphMode::FigureDialog, Qt::RightButton, {}, "SetMode", TGraphMode::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        mode = c.mode;
        asked.clear();
        popupOn = true;
        Send(QEvent::MouseMove, Pixel(2, 3));
        Send(QEvent::MouseButtonPress, Pixel(2, 3), c.button, c.keys);
        EXPECT_EQ(asked, std::vector<std::string>{c.asked});
        EXPECT_EQ(mode, c.after);
        EXPECT_EQ(popupOn, c.mode == TGraphMode::Normal);
        EXPECT_FALSE(GraphAreaForm().NowMouseDown);
        Send(QEvent::MouseButtonRelease, Pixel(2, 3), c.button, c.keys);
        EXPECT_EQ(Texts(P), "2 3");
        tool->MouseLeave();
        EXPECT_TRUE(ScreenShowsLayer());
    }
}

} // namespace
