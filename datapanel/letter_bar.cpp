// The point letter bar of the data panel: its letters open the point dialog on a free slot, it
// follows the pointer into the points and curves panels, hides over the empty scroll box, and
// scrolls the row list sideways while the pointer rests near an edge of it.
#include "core/ui_scale.h"
#include "datapanel/main_console.h"
#include "datapanel/object_rows.h"
#include "links/row_editors.h"
#include "platform/clock.h"
#include "platform/input_state.h"

#include <QEvent>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int CurvePanel = 3, PointPanel = 4;
constexpr int ScrollStepPixels = 5;
constexpr std::uint64_t ScrollStepMs = 30, ScrollPauseMs = 50;
constexpr int TimerMs = 10; // the steps themselves follow the clock

} // namespace

void TMainConsole::ConnectLetterBar() {
    for (int n = 1; n <= 22; ++n)
        connect(SBP[n], &QToolButton::clicked, this, [this, n] { SBPClick(n); });
    LetterBarTimer = new QTimer(this);
    LetterBarTimer->setInterval(TimerMs);
    connect(LetterBarTimer, &QTimer::timeout, this, [this] { LetterBarScrollStep(); });
    // The pointer is watched over every panel, over the scroll box's empty area and over the
    // bar with its letters.
    for (int i = 1; i <= KindPanels; ++i) {
        Spanel[i]->setMouseTracking(true);
        Spanel[i]->installEventFilter(this);
    }
    ScrollContent->setMouseTracking(true);
    ScrollContent->installEventFilter(this);
    panel5b2->installEventFilter(this);
    for (int n = 1; n <= 22; ++n) SBP[n]->installEventFilter(this);
}

int TMainConsole::LetterBarTag() const {
    return panel5b2->parentWidget() == Spanel[CurvePanel] ? 2 : 3;
}

void TMainConsole::SBPClick(int n) {
    RowEditors().OpenPointProperty(n, LetterBarTag(), true);
}

void TMainConsole::MoveLetterBar(int panel) {
    if (panel != CurvePanel && panel != PointPanel) return;
    if (panel5b2->parentWidget() == Spanel[panel] && panel5b2->isVisible()) return;
    const QPoint at = panel5b2->pos();
    panel5b2->setParent(Spanel[panel]);
    panel5b2->move(at);
    if (Rows) Rows->SetPanel5b2();
    panel5b2->raise();
}

void TMainConsole::LetterBarScrollStep() {
    // The bar moves under a resting pointer while the list scrolls: what counts is that the
    // pointer stays in the list on the bar's row.
    const QPoint pointer = CursorPos();
    QWidget* view = ScrollBox1->viewport();
    const QRect list(view->mapToGlobal(QPoint(0, 0)), view->size());
    const int top = panel5b2->mapToGlobal(QPoint(0, 0)).y();
    const bool onRow = pointer.y() >= top && pointer.y() < top + panel5b2->height();
    if (!panel5b2->isVisible() || !list.contains(pointer) || !onRow) {
        LetterBarTimer->stop();
        return;
    }
    const std::uint64_t now = TickCount64();
    if (now < letterBarNextStep) return;
    QScrollBar* h = ScrollBox1->horizontalScrollBar();
    const int x = view->mapFromGlobal(pointer).x();
    if (x < Scaled(30)) {
        if (h->value() <= 0) {
            LetterBarTimer->stop();
            return;
        }
        h->setValue(std::max(0, h->value() - ScrollStepPixels));
        letterBarNextStep = now + ScrollStepMs;
    } else if (x >= view->width() - Scaled(30)) {
        if (h->value() >= h->maximum()) {
            LetterBarTimer->stop();
            return;
        }
        h->setValue(h->value() + ScrollStepPixels);
        letterBarNextStep = now + ScrollPauseMs;
    }
}

void TMainConsole::GraphMouseEnter() {
    panel5b2->hide();
    ScrollBox1->horizontalScrollBar()->setValue(0);
}

bool TMainConsole::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type t = e->type();
    if (watched == ScrollContent && t == QEvent::MouseMove) {
        panel5b2->hide();
    } else if (watched == panel5b2 || watched->parent() == panel5b2) {
        if ((t == QEvent::Enter || t == QEvent::MouseMove) && !LetterBarTimer->isActive()) {
            letterBarNextStep = TickCount64();
            LetterBarTimer->start();
        }
    } else if (t == QEvent::Enter) {
        for (int i = 1; i <= KindPanels; ++i) {
            if (watched != Spanel[i]) continue;
            ScrollBox1->horizontalScrollBar()->setValue(0);
            MoveLetterBar(i);
        }
    } else if (t == QEvent::MouseMove && (watched == Spanel[CurvePanel] || watched == Spanel[PointPanel])) {
        MoveLetterBar(watched == Spanel[CurvePanel] ? CurvePanel : PointPanel);
    }
    return QWidget::eventFilter(watched, e);
}
