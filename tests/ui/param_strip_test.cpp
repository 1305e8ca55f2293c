// The parameters panel's strip in the data panel: the speed bar and the repeat interval it sets,
// put back by a new document and moved by a loaded one, a touch on the bar, and the
// after-image buttons.
#include "core/data_panel_services.h"
#include "core/document_options.h"
#include "core/undo_stores.h"
#include "datapanel/main_console.h"
#include "datapanel/param_panel.h"
#include "render/after_image_ring.h"
#include "tests/ui/data_panel_fixture.h"

#include <QApplication>
#include <QPointingDevice>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using ParamStrip = DataPanelFixture;

TEST_F(ParamStrip, SpeedBarSetsTheRepeatIntervalAndANewDocumentResetsIt) {
    ASSERT_EQ(RepeatIntervalBase, 80);
    EXPECT_EQ(RepeatInterval, 80);
    EXPECT_EQ(console->Trbar->value(), 16); // the position of the base interval
    struct Case {
        int pos;
        std::int32_t interval;
    };
    for (const Case& c : {Case{0, 400}, Case{10, 200}, Case{20, 10}}) {
        SCOPED_TRACE(c.pos);
        console->Trbar->setValue(c.pos);
        EXPECT_EQ(RepeatInterval, c.interval);
    }
    console->init();
    EXPECT_EQ(RepeatInterval, 80);
    EXPECT_EQ(console->Trbar->value(), 16);

    console->Trbar->setValue(3);
    console->Params->paramInitPlus(); // the reset of every parameter
    EXPECT_EQ(RepeatInterval, 80);
    EXPECT_EQ(console->Trbar->value(), 16);
}

TEST_F(ParamStrip, ALoadedIntervalMovesTheBarAndStays) {
    // An undo or a load reads RepeatInterval with the document and rebuilds the panels.
    RepeatInterval = 90;
    NotifyDocument(TDocumentChange::DocumentReplaced);
    EXPECT_EQ(console->Trbar->value(), 16); // 15.5 halves to even
    EXPECT_EQ(RepeatInterval, 90);          // the file's value, not the bar's
}

TEST_F(ParamStrip, TouchOnTheSpeedBarMovesItToTheFinger) {
    static QPointingDevice* device = QTest::createTouchDevice();
    QSlider* bar = console->Trbar;
    QWidget* window = console.get();
    const QPoint at = bar->mapTo(window, QPoint(bar->width() / 4, bar->height() / 2));
    QTest::touchEvent(window, device).press(0, at, window);
    QTest::touchEvent(window, device).release(0, at, window);
    EXPECT_EQ(bar->value(), 5);
    EXPECT_EQ(RepeatInterval, 300);
}

TEST_F(ParamStrip, AfterImageButtons) {
    CanAImg = true;
    console->SBAimg->click();
    EXPECT_TRUE(console->SBAimg->isChecked());
    EXPECT_FALSE(CanAImg); // down: after-images off
    console->SBAimg->click();
    EXPECT_TRUE(CanAImg);

    Bpnt.Init();
    console->BtnToAImage->click();
    EXPECT_FALSE(Bpnt.empty());
    console->BtnClrAImage->click();
    EXPECT_TRUE(Bpnt.empty());
}

} // namespace
