/*
 * TParamRepeat repeats parameter steps while a step button is held or a row's step panel is
 * touched. With the mouse, AutoRepeatStep applies the row's step text and steps once, then a
 * single-shot timer drives Poll. Poll steps at intervals computed from the pointer's horizontal
 * offset from the panel's centre. An application-wide event filter watches for release, moves, Esc
 * or F1 and loss of activation, and calls Stop. With touch, panel events step at the same kind of
 * intervals, and the step-size panel turns taps and vertical swipes into button clicks. A non-null
 * row marks an active repeat, and the shared nowParamDraw flag, set from Begin to Stop, blocks a
 * second start.
 */
#include "datapanel/param_repeat.h"

#include "core/document_options.h"
#include "core/notes_services.h"
#include "datapanel/prm_list.h"
#include "datapanel/repeat_timing.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/set_color_form.h"
#include "document/param_values.h"
#include "platform/clock.h"
#include "platform/input_state.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QTouchEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

TParamRepeat::TParamRepeat(bool& nowParamDraw) : nowParamDraw(nowParamDraw) {
    // Single-shot: Arm restarts it each time for the time left until the deadline.
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [this] { Poll(); });
}

TParamRepeat::~TParamRepeat() {
    // The application-wide filter may still be installed if this object is destroyed during a
    // repeat.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void TParamRepeat::Attach(TPrmList& r) {
    rows.push_back(&r);
    TPrmList* p = &r;
    connect(r.BtnUp, &QToolButton::pressed, this, [this, p] { AutoRepeatStep(*p, 1); });
    connect(r.BtnDwn, &QToolButton::pressed, this, [this, p] { AutoRepeatStep(*p, 2); });
    // Filtering on the buttons lets the left press set pressSeen and lets pointer moves over them
    // be consumed.
    for (QWidget* w : {static_cast<QWidget*>(r.BtnUp), static_cast<QWidget*>(r.BtnDwn)})
        w->installEventFilter(this);
    for (QWidget* w : {r.prmpanel, r.prmpanelD}) {
        // Without this attribute the panels do not receive touch events.
        w->setAttribute(Qt::WA_AcceptTouchEvents);
        w->installEventFilter(this);
    }
}

void TParamRepeat::Begin(TPrmList& r, Source s) {
    row = &r;
    source = s;
    stopAfterStep = false;
    // half is at least 1, so the offset divisions never divide by zero. For example, with a width
    // of 200, half is 100, and a pointer at x 150 gives (150 − 100) / 100 = 0.5.
    half = std::max(r.prmpanel->width() / 2, 1);
    nowParamDraw = true;
}

void TParamRepeat::AutoRepeatStep(TPrmList& r, int mode) {
    // Only a press of the mouse is held; a click without one (keyboard, accessibility) steps once.
    bool held = std::exchange(pressSeen, false);
    // Any repeat already running, of any row and from mouse or touch, makes this press do nothing.
    if (nowParamDraw) return;
    // A release, a move or the loss of the activation anywhere in the program is seen here,
    // also one while a message about the step-size text is up.
    if (held) QCoreApplication::instance()->installEventFilter(this);
    // A release that arrives while ApplyStepText runs, for example while its message box is up, is
    // recorded and turns the press into a single step.
    starting = held;
    releasedEarly = false;
    ApplyStepText(r.Index());
    starting = false;
    if (releasedEarly) {
        QCoreApplication::instance()->removeEventFilter(this);
        held = false;
    }
    Begin(r, Source::Mouse);
    (mode == 1 ? r.BtnUp : r.BtnDwn)->setDown(true);
    (mode == 1 ? r.BtnDwn : r.BtnUp)->setDown(false);
    // The first wait is RepeatDelay; after that Poll computes each interval.
    interval = RepeatDelay;
    deadline = TickCount64() + std::uint64_t(std::max(interval, 0));
    // A click without a held press steps once: Step sees stopAfterStep and calls Stop.
    stopAfterStep = !held;
    Step(r, mode, 1.0L);
    // If Step already stopped, row is null and Arm does nothing.
    Arm();
}

void TParamRepeat::Step(TPrmList& r, int mode, long double factor) {
    // While this is true, Stop only marks stopAfterStep, and Poll and touch updates skip their
    // step.
    stepping = true;
    bool stopped = false;
    {
        // A tap of Esc or F1 or a window closing during the step's drawing stops the stepping
        // too; the close goes on once the step has ended.
        const AbortKeyWatch abortKeys;
        IncParameter(r.Index(), mode, factor);
        stopped = AbortKeyPressed() || IsKeyDown(vk::Escape) || IsKeyDown(vk::F1);
    }
    stepping = false;
    if (stopAfterStep || stopped) Stop();
}

void TParamRepeat::IncParameter2(TPrmList& r, QPoint p) {
    // PointerStep turns the position into a mode and factor; the button states show the direction.
    const TPointerStep s = PointerStep(p, r.prmpanel->size());
    r.BtnUp->setDown(s.sx > 0);
    r.BtnDwn->setDown(s.sx < 0);
    Step(r, s.mode, s.factor);
}

void TParamRepeat::Arm() {
    if (!row || source != Source::Mouse) return;
    const std::uint64_t now = TickCount64();
    // The wait is capped at 2^30 ms so it fits the int that QTimer takes.
    timer.start(int(std::min<std::uint64_t>(deadline > now ? deadline - now : 0, 1u << 30)));
}

void TParamRepeat::Poll() {
    if (!row || source != Source::Mouse || stepping) return;
    const std::uint64_t now = TickCount64();
    // The timer woke before the deadline, so it is armed again for the remaining time.
    if (now < deadline) {
        Arm();
        return;
    }
    // Each pass waits the interval the pass before it computed.
    deadline = now + std::uint64_t(std::max(interval, 0));
    TPrmList& r = *row;
    const QPoint p = r.prmpanel->mapFromGlobal(pointer);
    // The offset runs from −1 at the panel's left edge to about 1 at its right edge.
    interval = RepeatIntervalFor(Extended(p.x() - half) / half, RepeatInterval);
    IncParameter2(r, p);
    Arm();
}

void TParamRepeat::Stop() {
    if (!row) return;
    // A stop requested during a step is carried out by Step once the step has ended.
    if (stepping) {
        stopAfterStep = true;
        return;
    }
    TPrmList& r = *row;
    // row is cleared first, so any call that comes in while the rest of this runs finds no repeat.
    row = nullptr;
    timer.stop();
    QCoreApplication::instance()->removeEventFilter(this);
    if (FmSetColor) FmSetColor->HidePicker();
    Notes().RefreshStickers(true);
    r.BtnUp->setDown(false);
    r.BtnDwn->setDown(false);
    nowParamDraw = false;
}

TPrmList* TParamRepeat::RowOfPanel(QObject* watched, bool stepSize) const {
    for (TPrmList* r : rows)
        if (watched == (stepSize ? r->prmpanelD : r->prmpanel)) return r;
    return nullptr;
}

bool TParamRepeat::StepPanelTouch(TPrmList& r, QTouchEvent& e) {
    // Accepting the event keeps the rest of this touch coming to the panel.
    e.accept();
    if (e.points().isEmpty()) return true;
    const QPoint p = e.points().first().position().toPoint();
    switch (e.type()) {
    case QEvent::TouchBegin:
        if (nowParamDraw) return true;
        Begin(r, Source::Touch);
        if (FmSetColor) FmSetColor->SetPrmPanel(*r.prmpanel);
        break;
    case QEvent::TouchUpdate:
        // Another row's touch, a running mouse repeat, or a step still drawing.
        if (row != &r || source != Source::Touch || stepping) return true;
        // Updates closer together than the current interval are dropped.
        if (TickCount64() < lastStep + std::uint64_t(std::max(interval, 0))) return true;
        break;
    default: // TouchEnd, TouchCancel
        if (row == &r && source == Source::Touch) Stop();
        return true;
    }
    lastStep = TickCount64();
    interval = RepeatIntervalFor(Extended(p.x() - half) / half, RepeatInterval);
    IncParameter2(r, p);
    return true;
}

bool TParamRepeat::StepSizeTouch(TPrmList& r, QTouchEvent& e) {
    e.accept();
    if (e.points().isEmpty()) return true;
    const QEventPoint& pt = e.points().first();
    if (e.type() == QEvent::TouchBegin) {
        swipeStart = pt.position();
        return true;
    }
    if (e.type() != QEvent::TouchEnd) return true;
    const QPointF d = pt.position() - swipeStart;
    // The slop is a quarter of the panel's height. For example, with a height of 40 the slop is
    // 10: a move of (3, −25) is a swipe up and clicks btnDup, while a move of (20, 5) is sideways
    // and clicks nothing.
    const qreal slop = r.prmpanelD->height() / 4.0;
    if (std::abs(d.y()) <= slop && std::abs(d.x()) <= slop) {
        // A tap presses the button under the finger.
        if (auto* b = qobject_cast<QToolButton*>(r.prmpanelD->childAt(pt.position().toPoint())))
            b->click();
    } else if (std::abs(d.y()) >= std::abs(d.x())) {
        (d.y() <= 0 ? r.btnDup : r.BtnDDwn)->click();
    }
    return true;
}

bool TParamRepeat::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (TPrmList* r = RowOfPanel(watched, false))
            return StepPanelTouch(*r, *static_cast<QTouchEvent*>(event));
        if (TPrmList* r = RowOfPanel(watched, true))
            return StepSizeTouch(*r, *static_cast<QTouchEvent*>(event));
        return false;
    case QEvent::MouseButtonPress: {
        const auto* m = static_cast<QMouseEvent*>(event);
        // A press is recorded only while no repeat runs; AutoRepeatStep reads it.
        if (m->button() == Qt::LeftButton && !row) {
            pointer = m->globalPosition().toPoint();
            pressSeen = true;
        }
        return false;
    }
    case QEvent::MouseMove:
        if (!row || source != Source::Mouse) return false;
        pointer = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // The buttons would release themselves when the pointer leaves them.
        return watched == row->BtnUp || watched == row->BtnDwn;
    case QEvent::KeyPress: {
        // Esc or F1 between two steps stops the stepping as during one.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (row && source == Source::Mouse && (key == Qt::Key_Escape || key == Qt::Key_F1))
            Stop();
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        if (starting) releasedEarly = true;
        if (row && source == Source::Mouse) Stop();
        return false;
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationDeactivate:
        // A window deactivation stops the repeat only when it is the step panel's window; an
        // application deactivation always stops it.
        if (row && source == Source::Mouse &&
            (event->type() == QEvent::ApplicationDeactivate || watched == row->prmpanel->window()))
            Stop();
        return false;
    default: return false;
    }
}
