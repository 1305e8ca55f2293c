// The dialog base: placement from the offset globals, the modal runner, the colour-dialog seam,
// hints that follow the menu item, and the picker hidden when the pointer comes back.
#include "dialogs/dialog_base.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/set_color_form.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class DummyDialog final : public TDialogBase {
public:
    DummyDialog(QPoint& offset, TDialogAnchor anchor) : TDialogBase(offset, anchor) {
        resize(200, 120);
        panel = new QFrame(this);
        auto* layout = new QVBoxLayout(panel);
        ok = new QPushButton(QStringLiteral("OK"), panel);
        ok->setToolTip(QStringLiteral("閉じる"));
        layout->addWidget(ok);
    }
    QFrame* panel;
    QPushButton* ok;
};

// Anchors and the beside-the-graph step replaced by fakes for each test.
class DialogBase : public ::testing::Test {
protected:
    void SetUp() override {
        saved = DialogPlacement();
        anchorWindow.move(300, 200);
        DialogPlacement().AnchorWindow = [this](TDialogAnchor a) -> QWidget* {
            return a == TDialogAnchor::Screen ? nullptr : &anchorWindow;
        };
        DialogPlacement().PlaceBesideArea = [this](QWidget* w) {
            ++besideCalls;
            if (besidePush) w->move(w->pos() + *besidePush);
        };
    }
    void TearDown() override {
        DialogPlacement() = saved;
        DialogHintsOn = true;
        QToolTip::hideText();
    }

    DialogPlacementServices saved;
    QWidget anchorWindow;
    int besideCalls = 0;
    std::optional<QPoint> besidePush;
};

TEST_F(DialogBase, IsAStayOnTopToolWindowInTheDialogColour) {
    QPoint offset;
    DummyDialog d(offset, TDialogAnchor::GraphWindow);
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(d.palette().color(QPalette::Window), QColor(0xC7, 0xC7, 0xC7));
}

TEST_F(DialogBase, PlacementFollowsAnchorOffsetScreenEdgeAndGraph) {
    struct Case {
        const char* name;
        TDialogAnchor anchor;
        QPoint offset;
        std::optional<QPoint> push;
        QPoint expected; // of the client area, or of the frame when it is kept at the screen edge
        bool frameAtEdge = false;
    };
    const Case cases[] = {
        {"offset from the graph window", TDialogAnchor::GraphWindow, {40, 30}, {}, {340, 230}},
        {"offset from the data panel", TDialogAnchor::DataPanel, {-20, 10}, {}, {280, 210}},
        {"absolute on the screen", TDialogAnchor::Screen, {15, 25}, {}, {15, 25}},
        {"kept off the left and top edge", TDialogAnchor::GraphWindow, {-900, -700}, {}, {0, 0}, true},
        {"moved clear of the graph",
         TDialogAnchor::GraphWindow,
         {40, 30},
         QPoint(100, 0),
         {440, 230}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        besidePush = c.push;
        besideCalls = 0;
        QPoint offset = c.offset;
        DummyDialog d(offset, c.anchor);
        d.show();
        EXPECT_EQ(c.frameAtEdge ? d.frameGeometry().topLeft() : d.geometry().topLeft(), c.expected);
        EXPECT_EQ(besideCalls, 1);
        d.move(d.pos() + QPoint(7, 3));
        const QRect closedAt = d.frameGeometry();
        d.hide();
        // The place it stood when it closed is where it opens next time.
        besidePush.reset();
        DummyDialog again(offset, c.anchor);
        again.show();
        EXPECT_EQ(again.frameGeometry(), closedAt);
    }
}

TEST_F(DialogBase, TooltipsShowOnlyWhileHintsAreOn) {
    QPoint offset;
    DummyDialog d(offset, TDialogAnchor::Screen);
    d.show();
    QWidget other;
    other.setToolTip(QStringLiteral("他の窓"));
    other.show();
    // Each request carries a new text, so a tip still fading out is not taken for a new one.
    int request = 0;
    const auto ask = [&request](QWidget* w) {
        w->setToolTip(QStringLiteral("ヒント %1").arg(++request));
        QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(w, &e);
        return QToolTip::isVisible() && QToolTip::text() == w->toolTip();
    };
    DialogHintsOn = true;
    EXPECT_TRUE(ask(d.ok));
    DialogHintsOn = false;
    EXPECT_FALSE(ask(d.ok));
    // Windows that are not dialogs keep their hints.
    EXPECT_TRUE(ask(&other));
}

TEST_F(DialogBase, PointerOverTheDialogsPanelHidesThePicker) {
    TFmSetColor picker;
    QPoint offset;
    DummyDialog d(offset, TDialogAnchor::Screen);
    d.show();
    picker.show();
    ASSERT_TRUE(picker.isVisible());
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(d.panel, &enter);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.size(), QSize(TFmSetColor::DesignWidth, TFmSetColor::DesignHeight));
}

TEST(DialogGlobals, NullWhileTheWindowDoesNotExist) {
    EXPECT_TRUE(FmSetColor.isNull());
    {
        TFmSetColor picker;
        EXPECT_EQ(FmSetColor.data(), &picker);
    }
    EXPECT_TRUE(FmSetColor.isNull());
    for (const QPointer<QWidget>* g : {&CalcForm, &PntProperty, &SegProperty, &CfxProperty,
                                       &DetailForm, &FormYValue, &FormIvalue, &docForm})
        EXPECT_TRUE(g->isNull());
}

} // namespace
