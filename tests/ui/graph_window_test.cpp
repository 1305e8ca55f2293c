// The graph window: its layout around the view, the layer bitmaps, the palette's tabs, painting,
// captions, dialog placement, the data panel beside it and closing. The form is made over the
// recording service fakes and a settings store of its own; handlers are called directly.
#include "app/module_order.h"
#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/layer_images.h"
#include "core/project_globals.h"
#include "core/registry_settings.h"
#include "core/start_globals.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/graph_layout.h"
#include "graphwindow/paint_box.h"
#include "graphwindow/sticker_images.h"
#include "platform/settings_store.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QTest>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace {

// A settings store that counts the values written into it.
class CountingStore final : public SettingsStore {
public:
    int writes = 0;

protected:
    bool PersistValue(const QStringList& keyPath, const QString& name,
                      const SettingValue& value) override {
        ++writes;
        return SettingsStore::PersistValue(keyPath, name, value);
    }
};

class GraphWindow : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<CountingStore>();
        store = owned.get();
        SetSettingsStore(std::move(owned));
        InitializeModules();
        services.emplace();
        form = std::make_unique<TGraphAreaForm>();
        // As the data panel's creation: the first layout, then the first view.
        form->Layout().GResize();
        AreaRectify = false;
        MainScale->SetArea(LImage, -5, -5, 5, 5, true);
    }
    void TearDown() override {
        form.reset();
        services.reset();
        ProjectPath.clear();
        ProjectModified = false;
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
    }

    int Redraws() const {
        return int(std::count(services->calls.begin(), services->calls.end(), "SavebmpMovie"));
    }
    int Chrome() const { return form->Palette().PageControl->height() + form->Status().Bar()->height(); }
    // The user gives the window a client area that leaves this much for the view and frame.
    void ResizeClient(int width, int heightBelowPalette) {
        form->resize(width, heightBelowPalette + Chrome());
        form->Layout().FormResize();
    }
    int VisibleTabs() const {
        int n = 0;
        for (int i = 0; i < form->Palette().PageControl->count(); ++i)
            n += form->Palette().PageControl->isTabVisible(i);
        return n;
    }

    CountingStore* store = nullptr;
    std::optional<RecordingServices> services;
    std::unique_ptr<TGraphAreaForm> form;
};

TEST_F(GraphWindow, ViewFollowsTheClientAreaWithinItsLimits) {
    struct Case {
        int clientWidth, heightBelowPalette, viewWidth, viewHeight;
    } cases[] = {
        {100, 100, 150, 150}, {158, 158, 150, 150},     {157, 120, 150, 150},
        {808, 508, 800, 500}, {2508, 1608, 2500, 1600}, {2600, 1700, 2500, 1600},
    };
    for (const Case& c : cases) {
        ResizeClient(c.clientWidth, c.heightBelowPalette);
        EXPECT_EQ(MainScale->x.VHigh, c.viewWidth) << c.clientWidth;
        EXPECT_EQ(MainScale->y.VHigh, c.viewHeight) << c.heightBelowPalette;
        // The drawing area, the layers and the window all follow the clamped view.
        EXPECT_EQ(form->Area().GPaint->size(), QSize(c.viewWidth + 1, c.viewHeight + 1));
        EXPECT_EQ(LImage[LastLayer].Width(), c.viewWidth + 1);
        EXPECT_EQ(LImage[0].Height(), c.viewHeight + 1);
        EXPECT_EQ(form->width(), c.viewWidth + 8);
        EXPECT_EQ(form->height(), c.viewHeight + 8 + Chrome());
    }
}

// With the palette hiding itself the drawing area starts under the frame and the view takes
// the whole client height.
TEST_F(GraphWindow, HiddenPaletteLeavesTheWholeClientToTheView) {
    ControlPalette = true;
    form->resize(608, 508);
    form->Layout().FormResize();
    EXPECT_TRUE(form->Palette().PageControl->isHidden());
    EXPECT_TRUE(form->Status().Bar()->isHidden());
    EXPECT_EQ(MainScale->y.VHigh, 500);
    EXPECT_EQ(form->Area().GPaint->pos(), QPoint(4, 4));
    EXPECT_EQ(form->height(), 508);
    ControlPalette = false;
    form->Layout().FormResize();
    EXPECT_FALSE(form->Palette().PageControl->isHidden());
    EXPECT_EQ(MainScale->y.VHigh, 500 - Chrome());
    EXPECT_EQ(form->Area().GPaint->pos(), QPoint(4, 4 + form->Palette().PageControl->height()));
}

// Growing the view by half its width: without AreaFixed the x range widens about its centre at
// the same units per pixel and the tick target grows alike; with it the range stays.
TEST_F(GraphWindow, ResizeKeepsTheScaleOrTheRange) {
    struct Case {
        bool fixed;
        Extended xLow, xHigh, numberR;
    } cases[] = {{false, -8.5L, 6.5L, 12}, {true, -6, 4, 8}};
    for (const Case& c : cases) {
        AreaFixed = c.fixed;
        ResizeClient(608, 408);
        MainScale->x.NUmberR = MainScale->y.NUmberR = 8;
        MainScale->SetArea(LImage, -6, -3, 4, 1, true);
        const int before = Redraws();
        ResizeClient(908, 408);
        const ScaleT& s = *MainScale;
        EXPECT_EQ(s.x.VHigh, 900);
        EXPECT_NEAR(double(s.x.Low), double(c.xLow), 1e-12) << c.fixed;
        EXPECT_NEAR(double(s.x.High), double(c.xHigh), 1e-12) << c.fixed;
        EXPECT_NEAR(double(s.x.NUmberR), double(c.numberR), 1e-12) << c.fixed;
        EXPECT_NEAR(double(s.y.Low), -3, 1e-12);
        EXPECT_NEAR(double(s.y.High), 1, 1e-12);
        EXPECT_EQ(Redraws(), before + 1);
    }
    AreaFixed = false;
}

TEST_F(GraphWindow, TickTargetStaysWithinItsRange) {
    ResizeClient(608, 408);
    MainScale->x.NUmberR = 30;
    MainScale->y.NUmberR = 2;
    ResizeClient(1808, 158); // x three times wider, y much lower
    EXPECT_EQ(MainScale->x.NUmberR, 40);
    EXPECT_EQ(MainScale->y.NUmberR, 1);
}

// The palette merges its four tabs into two from the client width Scaled(504) on.
TEST_F(GraphWindow, PaletteTabsMergeAtTheThreshold) {
    struct Case {
        int clientWidth, tabs;
        const char* areaCaption;
        const char* backCaption;
    } cases[] = {{504, 2, "  領域 / 目盛  ", "  背景 / ﾂｰﾙ  "},
                 {503, 4, "領域", "背景"},
                 {700, 2, "  領域 / 目盛  ", "  背景 / ﾂｰﾙ  "},
                 {158, 4, "領域", "背景"}};
    for (const Case& c : cases) {
        ResizeClient(c.clientWidth, 408);
        ASSERT_EQ(form->width(), c.clientWidth);
        EXPECT_EQ(VisibleTabs(), c.tabs) << c.clientWidth;
        EXPECT_EQ(form->Palette().PageControl->tabText(0), QString::fromUtf8(c.areaCaption));
        EXPECT_EQ(form->Palette().PageControl->tabText(2), QString::fromUtf8(c.backCaption));
        // The tools of a hidden sheet sit on the sheet that stays.
        const bool merged = c.tabs == 2;
        EXPECT_EQ(form->Palette().panelscale->parentWidget(),
                  merged ? form->Palette().AreaSheet : form->Palette().TabSheet2);
        EXPECT_EQ(form->Palette().panelTool->parentWidget(),
                  merged ? form->Palette().TabSheet3 : form->Palette().TabSheet1);
    }
}

TEST_F(GraphWindow, MergingShowsTheSheetThatNowHoldsTheTools) {
    ResizeClient(400, 408);
    form->Palette().PageControl->setCurrentWidget(form->Palette().TabSheet1);
    ResizeClient(600, 408);
    EXPECT_EQ(form->Palette().PageControl->currentWidget(), form->Palette().TabSheet3);
    form->SetMode(TGraphMode::FreePen); // the free pen's sheet comes back when the tabs split
    ResizeClient(400, 408);
    EXPECT_EQ(form->Palette().PageControl->currentWidget(), form->Palette().TabSheet1);
}

// The layers are made anew, and the relation rasters recomputed, only for a new view size.
TEST_F(GraphWindow, LayersAreRemadeOnlyForANewSize) {
    auto mark = [] {
        for (int i = 1; i <= MaxCfn; ++i) RegionImageValid(CfnImage[i]) = 1;
        for (int i = 0; i <= LastLayer; ++i) LImage[i].Canvas().SetPixel(3, 3, clRed);
    };
    auto kept = [] {
        bool valid = true, drawn = true;
        for (int i = 1; i <= MaxCfn; ++i) valid = valid && RegionImageValid(CfnImage[i]) == 1;
        for (int i = 0; i <= LastLayer; ++i)
            drawn = drawn && LImage[i].Canvas().GetPixel(3, 3) == clRed;
        return valid && drawn;
    };
    mark();
    form->Layout().GResize();
    EXPECT_TRUE(kept());
    MainScale->x.VHigh = 300;
    form->Layout().GResize();
    EXPECT_FALSE(kept());
    for (int i = 1; i <= MaxCfn; ++i) EXPECT_EQ(RegionImageValid(CfnImage[i]), 0) << i;
    EXPECT_EQ(LImage[7].Width(), 301);
    EXPECT_EQ(LImage[7].Canvas().GetPixel(3, 3), clWhite);
    EXPECT_EQ(form->Layout().BitmapWidth(), 300);
    // The user's resize always makes them anew, even at the same size.
    mark();
    ResizeClient(form->width(), form->height() - Chrome());
    EXPECT_EQ(MainScale->x.VHigh, 300);
    EXPECT_FALSE(kept());
}

// The paint box shows layer 0, inverted on the inverted display; its picture is what was
// copied into its screen image.
TEST_F(GraphWindow, PaintingCopiesLayerZero) {
    for (const bool inverted : {false, true}) {
        InvertDisplay = inverted;
        LImage[0].Fill(0x204080);
        LImage[0].Canvas().SetPixel(10, 20, clBlack);
        form->GPaintPaint();
        const QImage shown = form->Area().GPaint->grab().toImage();
        const QRgb ground =
            inverted ? qRgb(0xFF - 0x80, 0xFF - 0x40, 0xFF - 0x20) : qRgb(0x80, 0x40, 0x20);
        EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, ground & 0xFFFFFF) << inverted;
        EXPECT_EQ(shown.pixel(10, 20) & 0xFFFFFF, inverted ? 0xFFFFFFu : 0u) << inverted;
    }
    InvertDisplay = false;
}

// XOR feedback drawn twice leaves the picture as it was.
TEST_F(GraphWindow, XorFeedbackDrawnTwiceDisappears) {
    LImage[0].Fill(clWhite);
    form->GPaintPaint();
    const QImage before = form->Area().GPaint->ScreenImage().copy();
    SetXorPen(form->Area().GPaint->Canvas());
    TCanvas& c = form->Area().GPaint->Canvas();
    c.Rectangle(10, 10, 50, 40);
    EXPECT_EQ(c.GetPixel(20, 20), clWhite ^ 0x55AAAA);
    c.Rectangle(10, 10, 50, 40);
    EXPECT_EQ(form->Area().GPaint->ScreenImage(), before);
}

TEST_F(GraphWindow, CaptionNamesTheProjectAndItsEncoding) {
    struct Case {
        const char* path;
        TProjectEncoding encoding;
        const char* caption;
        const char* title;
    } cases[] = {
        {"/home/u/授業/放物線", TProjectEncoding::Ansi, "TARVIK : 放物線(Shift-Jis)", "放物線"},
        {"/home/u/授業/放物線", TProjectEncoding::Utf16, "TARVIK : 放物線", "放物線"},
        {"/tmp/v1.2/circle", TProjectEncoding::Ansi, "TARVIK : circle(Shift-Jis)", "circle"},
        {"", TProjectEncoding::Ansi, "TARVIK", "TARVIK"},
    };
    for (const Case& c : cases) {
        ProjectPath = QString::fromUtf8(c.path);
        ProjectEncoding = c.encoding;
        form->Caption().setcaption();
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(QApplication::applicationName(), QString::fromUtf8(c.title));
    }
    ProjectEncoding = TProjectEncoding::Utf16;
}

// Closing asks only for a modified project, whatever the undo histories hold; every attempt
// writes the settings.
TEST_F(GraphWindow, CloseAsksForAModifiedProjectAndAlwaysWritesSettings) {
    struct Case {
        bool modified;
        int answer;
        bool asked, closes;
    } cases[] = {
        {false, mrCancel, false, true}, {true, mrCancel, true, false}, {true, mrOk, true, true}};
    for (const Case& c : cases) {
        ProjectModified = c.modified;
        ScriptedMessages answer(c.answer);
        store->writes = 0;
        QCloseEvent e;
        QCoreApplication::sendEvent(form.get(), &e);
        EXPECT_EQ(e.isAccepted(), c.closes) << c.modified << c.answer;
        EXPECT_EQ(answer.shown.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(answer.shown[0], QStringLiteral("このまま終了してもよろしいですか"));
            EXPECT_EQ(answer.buttons[0], mbOK | mbCancel);
        }
        EXPECT_GT(store->writes, 0);
        EXPECT_TRUE(store->ValueExists(QStringLiteral("State"), QStringLiteral("PrintSize")));
    }
}

// The window's members go before the window itself: pointer events that reach the drawing area
// meanwhile (a sticker's control, removed from it, is the first to send one) are no longer the
// window's to handle. Its handlers would run on members already gone.
TEST_F(GraphWindow, EventsWhileTheWindowGoesAreNotItsOwn) {
    QWidget* paint = form->Area().GPaint;
    int sent = 0;
    QObject::connect(form->Stickers().Control(1), &QObject::destroyed, [&] {
        const QPointF at(5, 5), global = paint->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QWheelEvent wheel(at, global, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QEvent enter(QEvent::Enter), leave(QEvent::Leave);
        for (QEvent* e : std::initializer_list<QEvent*>{&enter, &press, &move, &release, &wheel,
                                                        &leave}) {
            QCoreApplication::sendEvent(paint, e);
            ++sent;
        }
    });
    form.reset();
    EXPECT_EQ(sent, 6);
}

TEST(DialogPlacement, KeepsDialogsOnScreenAndBesideTheGraph) {
    const QRect desktop(0, 0, 1920, 1080);
    const QRect graph(100, 50, 700, 600); // right edge 800
    const DialogPlacementMetrics m{340, 60, 100};
    struct Case {
        QRect dialog;
        std::optional<QRect> panel;
        QPoint place;
    } cases[] = {
        {{-200, 300, 200, 100}, std::nullopt, {440, 110}}, // never placed: beside the palette
        {{500, -150, 200, 100}, std::nullopt, {440, 110}}, // likewise
        {{300, -20, 200, 100}, std::nullopt, {300, 0}},    // kept below the desktop's top
        {{-50, 300, 200, 100}, std::nullopt, {-50, 300}},  // may overlap from the left...
        {{-90, 300, 150, 100}, std::nullopt, {-50, 300}},  // ...by its own width at most
        {{1500, 300, 200, 100}, std::nullopt, {800, 300}}, // not right of the graph
        {{1500, 300, 200, 100}, QRect(800, 50, 400, 600), {1200, 300}}, // nor of the panel
        {{1000, 300, 200, 100}, QRect(800, 50, 100, 600), {900, 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogBesideArea(c.dialog, graph, c.panel, desktop, m), c.place)
            << c.dialog.x() << "," << c.dialog.y();
    // Held left of the desktop by a graph standing off it, it goes to the desktop's edge.
    const QRect offScreenGraph(-900, 50, 300, 300);
    EXPECT_EQ(DialogBesideArea({400, 200, 200, 100}, offScreenGraph, std::nullopt, desktop, m),
              QPoint(0, 200));
    EXPECT_EQ(
        DialogBesideArea({400, 200, 200, 100}, QRect(-380, 50, 300, 300), std::nullopt, desktop, m),
        QPoint(-80, 200));
}

// The data panel beside the graph: moved along unless the program is still starting, trimmed
// by a click on the status bar, and handed the files dropped on the graph.
TEST_F(GraphWindow, DataPanelFollowsTheGraphWindow) {
    QWidget panel;
    int placed = 0;
    QStringList dropped;
    form->Links().DataPanel.Window = &panel;
    form->Links().DataPanel.SetPosition = [&] { ++placed; };
    form->Links().DataPanel.DropFiles = [&](const QStringList& files) { dropped = files; };
    for (const bool starting : {true, false}) {
        StartingUp = starting;
        placed = 0;
        QMoveEvent move(QPoint(30, 40), QPoint(0, 0));
        QCoreApplication::sendEvent(form.get(), &move);
        EXPECT_EQ(placed, starting ? 0 : 1);
    }

    // Activation turns the panel translucent only in the semi-transparent mode; the pointer
    // entering the drawing area tidies the panel.
    int activated = 0, entered = 0;
    form->Links().DataPanel.GraphActivated = [&] { ++activated; };
    form->Links().DataPanel.GraphMouseEnter = [&] { ++entered; };
    for (const bool semi : {false, true}) {
        SemiTransparent = semi;
        form->FormActivate();
    }
    SemiTransparent = false;
    EXPECT_EQ(activated, 1);
    QEvent enterBox(QEvent::Enter);
    QCoreApplication::sendEvent(form->Area().GPaint, &enterBox);
    EXPECT_EQ(entered, 1);

    form->setGeometry(0, 0, 608, 408 + Chrome());
    const int barTop = form->height() - form->Status().Bar()->height();
    struct Case {
        int top, height, trimmed;
    } cases[] = {{10, 600, barTop - 10}, {10, barTop - 10, barTop - 10}, {10, 300, 300}};
    for (const Case& c : cases) {
        panel.setGeometry(700, c.top, 200, c.height);
        QTest::mouseClick(form->Status().Bar(), Qt::LeftButton);
        EXPECT_EQ(panel.height(), c.trimmed) << c.height;
    }

    form->show(); // from its first showing the window takes dropped files
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.tvk")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/b.png"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &drop);
    EXPECT_EQ(dropped, (QStringList{QStringLiteral("/tmp/a.tvk"), QStringLiteral("/tmp/b.png")}));
}

} // namespace
