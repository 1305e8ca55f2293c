// The drag tracker with scripted mouse events on an offscreen window: the threshold of each
// measure, the target and cursor while dragging, the drop, Esc, and the releases that stay
// clicks or are swallowed.
#include "platform/drag_tracker.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A control that counts the releases that reach it.
class Pad final : public QWidget {
public:
    using QWidget::QWidget;
    int releases = 0;

protected:
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

class DragTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setGeometry(10, 10, 400, 200);
        source->setGeometry(0, 0, 100, 100);
        target->setGeometry(200, 0, 100, 100);
        window.show();
    }
    void WatchSource(TDragSource::Measure by, int threshold) {
        TDragSource how;
        how.Threshold = threshold;
        how.By = by;
        how.Accept = [this](QWidget* w) { return w == target; };
        how.Drop = [this](QWidget* w, QPoint) { drops.push_back(w); };
        tracker.Watch(source, how);
    }
    void Press(QPoint at) { QTest::mousePress(source, Qt::LeftButton, {}, at); }
    // Every event goes to the source, as the pointer grab of a held button has it.
    void Move(QPoint at) { QTest::mouseMove(source, at); }
    void Release(QPoint at) { QTest::mouseRelease(source, Qt::LeftButton, {}, at); }
    QPoint OverTarget() const { return source->mapFromGlobal(target->mapToGlobal(QPoint(50, 50))); }

    QWidget window;
    Pad* source = new Pad(&window);
    Pad* target = new Pad(&window);
    TDragTracker tracker;
    std::vector<QWidget*> drops;
};

TEST_F(DragTrackerTest, TheThresholdOfEachMeasure) {
    const struct {
        TDragSource::Measure by;
        int threshold;
        QPoint below, reached;
    } cases[] = {
        {TDragSource::Measure::Sum, 8, QPoint(54, 53), QPoint(55, 53)},
        {TDragSource::Measure::Vertical, 11, QPoint(90, 60), QPoint(50, 61)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        WatchSource(c.by, c.threshold);
        source->releases = 0;
        Press(QPoint(50, 50));
        Move(c.below);
        EXPECT_FALSE(tracker.Dragging());
        Release(c.below);
        EXPECT_EQ(source->releases, 1); // a click
        Press(QPoint(50, 50));
        Move(c.reached);
        EXPECT_TRUE(tracker.Dragging());
        EXPECT_EQ(tracker.Source(), source);
        Release(c.reached);
        EXPECT_FALSE(tracker.Dragging());
        EXPECT_EQ(source->releases, 1); // the drag's release is no click
    }
}

TEST_F(DragTrackerTest, TargetCursorAndDrop) {
    WatchSource(TDragSource::Measure::Sum, 8);
    Press(QPoint(50, 50));
    Move(QPoint(70, 50));
    EXPECT_EQ(tracker.Target(), nullptr); // over the source itself, which does not accept
    EXPECT_EQ(tracker.Cursor(), crNoDrop);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    Move(OverTarget());
    EXPECT_EQ(tracker.Target(), target);
    EXPECT_EQ(tracker.Cursor(), crDragCopy);
    Release(OverTarget());
    EXPECT_EQ(drops, std::vector<QWidget*>{target});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(target->releases, 0);

    // Released over nothing that accepts: a null target.
    Press(QPoint(50, 50));
    Move(QPoint(80, 80));
    Release(QPoint(80, 80));
    EXPECT_EQ(drops.back(), nullptr);
}

TEST_F(DragTrackerTest, EscEndsTheDragAndSwallowsItsRelease) {
    WatchSource(TDragSource::Measure::Sum, 8);
    Press(QPoint(50, 50));
    Move(OverTarget());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(tracker.Dragging());
    EXPECT_EQ(drops, std::vector<QWidget*>{nullptr});
    Release(OverTarget());
    EXPECT_EQ(drops.size(), 1u);
    EXPECT_EQ(source->releases, 0);

    // Begin starts at once; an unwatched control does not drag.
    tracker.Begin(source, target->mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(tracker.Dragging());
    EXPECT_EQ(tracker.Target(), target);
    Release(OverTarget());
    EXPECT_EQ(drops.back(), target);
    tracker.Unwatch(source);
    Press(QPoint(50, 50));
    Move(OverTarget());
    EXPECT_FALSE(tracker.Dragging());
    Release(OverTarget());
}

} // namespace
