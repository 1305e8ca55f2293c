#include "platform/input_state.h"

#include "platform/blocked_close_requests.h"
#include "platform/clock.h"
#include "platform/held_window_requests.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr std::uint64_t kPumpIntervalMs = 50;
// Input that piles up while a loop pumps is kept up to this many events; further pointer moves
// are dropped (presses, releases and keys are always kept).
constexpr std::size_t kMaxDeferred = 4096;

std::array<bool, vk::Count> keys{};
// The window each key was pressed in, while it is down; a window closed on the press can be
// gone already, so whether a key came from a window at all is kept apart.
std::array<QPointer<QWindow>, vk::Count> pressedIn;
std::array<bool, vk::Count> pressedInWindow{};
bool swapped = false;
std::optional<QPoint> cursorOverride;

int abortWatches = 0;
bool abortPressed = false;
bool workStopped = false;
// Each open watch, the innermost last, with the modal window up when it opened: the dialog that
// asked for that work, whose keys stop it and whose close is held like any window's (a keypad
// opened in a script's wait asks for its own send; only compared, never used), and what waits for
// the handler that opened it to return.
struct Watch {
    const QWindow* asker;
    std::vector<std::function<void()>> afterHandler;
};
std::vector<Watch> watches;

const QWindow* AskerModal() {
    return watches.empty() ? nullptr : watches.back().asker;
}
// What waits for the outermost watch to end.
std::vector<std::function<void()>> afterWatchedWork;
// Stopped work has ended, and the handler that ran it may still be on the stack: in the event
// loop of this level, as the end of that loop ends the handler too.
bool stopOutlasts = false;
int stopLoopLevel = 0;

int LoopLevel() {
    return QThread::currentThread()->loopLevel();
}

bool StopLasts() {
    if (stopOutlasts && LoopLevel() < stopLoopLevel) stopOutlasts = false;
    return stopOutlasts;
}

// What waits for the handler that started the work to return, and what waits for the next look
// at the events where no event loop runs.
std::vector<std::function<void()>> afterHandler;
std::vector<std::function<void()>> afterHandlerWithoutLoop;

// What waited (a close that stopped the work) belongs to the stopped action: what it starts stops
// at once, as a window's redraw on its close, whichever loop carries it out.
void RunHeld(const std::vector<std::function<void()>>& then) {
    if (then.empty()) return;
    stopOutlasts = true;
    stopLoopLevel = 0;
    for (const std::function<void()>& f : then) f();
    stopOutlasts = false;
}

bool pumping = false;
bool everPumped = false;
std::uint64_t lastPump = 0;

struct Deferred {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
};

std::vector<Deferred> deferred;

// A key held back by a pump and delivered again later. A press of Esc or F1 counts as a stop
// when it first comes in, never again: the next work would take it for a new press. The press
// that stopped the work and its release keep that mark through every pump that holds them.
class HeldBackKey final : public QKeyEvent {
public:
    HeldBackKey(const QKeyEvent& e, bool stop) : QKeyEvent(e), stop(stop) {}
    HeldBackKey* clone() const override { return new HeldBackKey(*this); }
    const bool stop;
};

bool IsStopKey(const QEvent& e) {
    const auto* k = dynamic_cast<const HeldBackKey*>(&e);
    return k && k->stop;
}

// The key whose press stopped the work, until its release has been held back too.
int stopKeyAwaitingRelease = 0;

std::unique_ptr<QEvent> HeldBackCopy(const QEvent& e, bool stopPress) {
    if (e.type() != QEvent::KeyPress && e.type() != QEvent::KeyRelease)
        return std::unique_ptr<QEvent>(e.clone());
    const auto& k = static_cast<const QKeyEvent&>(e);
    bool stop = stopPress || IsStopKey(e);
    if (stopPress) stopKeyAwaitingRelease = k.key();
    if (e.type() == QEvent::KeyRelease && !k.isAutoRepeat() && k.key() == stopKeyAwaitingRelease &&
        !dynamic_cast<const HeldBackKey*>(&e)) {
        stop = true;
        stopKeyAwaitingRelease = 0;
    }
    return std::make_unique<HeldBackKey>(k, stop);
}

bool IsInputEvent(QEvent::Type t) {
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: return true;
    default: return false;
    }
}

// A release ends what its press began and begins nothing.
bool IsRelease(QEvent::Type t) {
    return t == QEvent::KeyRelease || t == QEvent::MouseButtonRelease || t == QEvent::TouchEnd ||
           t == QEvent::TouchCancel;
}

void RecordModifiers(Qt::KeyboardModifiers m) {
    SetKeyDown(vk::Shift, m.testFlag(Qt::ShiftModifier));
    SetKeyDown(vk::Control, m.testFlag(Qt::ControlModifier));
    SetKeyDown(vk::Menu, m.testFlag(Qt::AltModifier));
}

QWindow* WindowOf(QObject* receiver) {
    if (auto* w = qobject_cast<QWindow*>(receiver)) return w;
    if (auto* w = qobject_cast<QWidget*>(receiver)) return w->window()->windowHandle();
    return nullptr;
}

const QWindow* ModalWindow() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::modalWindow()
               : nullptr;
}

// What a press of a stop key means to the work under way: none, a stop that its window gets
// afterwards, or a stop and nothing else.
enum class StopPress { None, Counted, Taken };

// A dialog takes Esc for its own: it closes, or gives up what was typed into it. A key comes to
// the window first, then to the widget with the focus.
bool GoesToADialog(QObject* receiver) {
    if (const auto* w = qobject_cast<QWidget*>(receiver))
        return qobject_cast<const QDialog*>(w->window()) != nullptr;
    const auto* window = qobject_cast<QWindow*>(receiver);
    if (!window) return false;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window) return qobject_cast<const QDialog*>(w) != nullptr;
    return false;
}

// A press of Esc or F1 under a watch stops the work, unless it goes to a modal dialog other than
// the one that asked for the work (a message box the work shows). A main window gets it
// afterwards, as it ends the gesture or the stepping that was stopped; a dialog never does.
StopPress CountStopPress(QObject* receiver, const QKeyEvent& k) {
    if (abortWatches == 0 || dynamic_cast<const HeldBackKey*>(&k)) return StopPress::None;
    const QWindow* modal = ModalWindow();
    if (modal && modal != AskerModal()) return StopPress::None;
    abortPressed = true;
    return modal || GoesToADialog(receiver) ? StopPress::Taken : StopPress::Counted;
}

StopPress Record(QObject* receiver, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->isAutoRepeat()) return StopPress::None;
        const int v = VirtualKeyOfQtKey(k->key(), k->modifiers());
        if (!v) return StopPress::None;
        const bool press = e->type() == QEvent::KeyPress;
        SetKeyDown(v, press);
        pressedIn[std::size_t(v)] = press ? WindowOf(receiver) : nullptr;
        pressedInWindow[std::size_t(v)] = press && pressedIn[std::size_t(v)];
        if (press && (v == vk::Escape || v == vk::F1)) return CountStopPress(receiver, *k);
        return StopPress::None;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        SetKeyDown(vk::LButton, m->buttons().testFlag(Qt::LeftButton));
        SetKeyDown(vk::RButton, m->buttons().testFlag(Qt::RightButton));
        SetKeyDown(vk::MButton, m->buttons().testFlag(Qt::MiddleButton));
        RecordModifiers(m->modifiers());
        return StopPress::None;
    }
    case QEvent::ApplicationDeactivate:
        // Releases that happen elsewhere never reach us.
        ClearInputState();
        return StopPress::None;
    default: return StopPress::None;
    }
}

class InputStateFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        const StopPress stop = Record(receiver, e);
        if (!pumping) {
            // Input that comes from outside any work is a new action. A release only ends one,
            // and the press that stopped the work, held back and delivered now, is that stop.
            if (abortWatches == 0 && IsInputEvent(e->type()) && !IsRelease(e->type()) &&
                !IsStopKey(*e))
                stopOutlasts = false;
            return false;
        }
        if (e->type() == QEvent::ShortcutOverride) {
            // Marks the key as taken, so no shortcut's action runs inside the pump.
            e->accept();
            return true;
        }
        if (!IsInputEvent(e->type())) return false;
        // A dialog would take the press that stopped the work for its own (Esc closes it): the
        // press was the stop and is not delivered.
        if (stop == StopPress::Taken) return true;
        if (deferred.size() < kMaxDeferred || e->type() != QEvent::MouseMove)
            deferred.push_back({receiver, HeldBackCopy(*e, stop == StopPress::Counted)});
        return true;
    }

    bool event(QEvent* e) override {
        if (e->type() != StopNoticeType()) return QObject::event(e);
        // The notice comes once control is back in an event loop. Taken in by a pump or inside
        // work, it ends nothing: the end of that pump or work posts it again.
        if (!pumping && abortWatches == 0) {
            stopOutlasts = false;
            RunHeld(std::exchange(afterHandlerWithoutLoop, {}));
        }
        return true;
    }

public:
    static QEvent::Type StopNoticeType() {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    void PostStopNotice() { QCoreApplication::postEvent(this, new QEvent(StopNoticeType())); }
};

QPointer<InputStateFilter> filter;

// Carries what waits for the work's handler to return: its deferred deletion, posted where that
// handler runs, is delivered only once control is back in the event loop that called it.
class HandlerReturnCarrier final : public QObject {
public:
    explicit HandlerReturnCarrier(std::vector<std::function<void()>> then)
        : then(std::move(then)) {}

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::DeferredDelete) RunHeld(std::exchange(then, {}));
        return QObject::event(e);
    }

private:
    std::vector<std::function<void()>> then;
};

// Called where the handler that ran the work runs again: at the end of the outermost watch and
// of a pump, whichever comes last. Before any event loop runs (the start-up) there is no loop to
// return to: what waits comes with the notice, at the next look at the events outside the work.
void HandOverToTheHandlersReturn() {
    if (abortWatches > 0 || pumping) return;
    const bool loop = LoopLevel() > 0;
    if (!afterHandler.empty()) {
        if (loop) {
            (new HandlerReturnCarrier(std::exchange(afterHandler, {})))->deleteLater();
        } else {
            for (std::function<void()>& f : std::exchange(afterHandler, {}))
                afterHandlerWithoutLoop.push_back(std::move(f));
        }
    }
    if ((stopOutlasts || !afterHandlerWithoutLoop.empty()) && filter) filter->PostStopNotice();
}

// A key's release goes to the window that has the focus when it comes. A window that closes on
// the key's press (Esc in a dialog) can be gone by then, and the release is dropped before any
// filter sees it: the key would stay down, and every later drawing would take it for the user
// stopping it. So a key goes up when the focus moves away from the window it was pressed in.
// The modifiers and the buttons come again with every key and pointer event.
void ReleaseKeysLeftInAnotherWindow(QWindow* focus) {
    for (std::size_t v = 0; v < keys.size(); ++v) {
        const int key = int(v);
        if (key == vk::Shift || key == vk::Control || key == vk::Menu) continue;
        if (keys[v] && pressedInWindow[v] && (!pressedIn[v] || pressedIn[v] != focus)) {
            keys[v] = false;
            pressedInWindow[v] = false;
        }
    }
}

} // namespace

int VirtualKeyOfQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return vk::LetterA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (modifiers.testFlag(Qt::KeypadModifier) ? vk::Numpad0 : vk::Digit0) +
               (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vk::F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return vk::Menu;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_End: return vk::End;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    default: return 0;
    }
}

bool IsKeyDown(int virtualKey) {
    return virtualKey >= 0 && virtualKey < vk::Count && keys[virtualKey];
}

void SetKeyDown(int virtualKey, bool down) {
    if (virtualKey >= 0 && virtualKey < vk::Count) keys[virtualKey] = down;
}

void ClearInputState() {
    keys.fill(false);
    pressedIn.fill(nullptr);
    pressedInWindow.fill(false);
}

bool MouseButtonsSwapped() {
    return swapped;
}
void SetMouseButtonsSwapped(bool s) {
    swapped = s;
}

QPoint CursorPos() {
    if (cursorOverride) return *cursorOverride;
    return QCursor::pos();
}

void SetCursorPosOverride(std::optional<QPoint> pos) {
    cursorOverride = pos;
}

void InstallInputStateFilter() {
    QCoreApplication* app = QCoreApplication::instance();
    if (filter || !app) return;
    filter = new InputStateFilter(app);
    app->installEventFilter(filter);
    HoldWindowRequestsDuringWork();
    if (auto* gui = qobject_cast<QGuiApplication*>(app)) {
        QObject::connect(gui, &QGuiApplication::focusWindowChanged, filter,
                         [](QWindow* focus) { ReleaseKeysLeftInAnotherWindow(focus); });
        WatchBlockedCloseRequests();
    }
}

void PumpInputStateNow() {
    QCoreApplication* app = QCoreApplication::instance();
    if (pumping || !app || QThread::currentThread() != app->thread()) return;
    InstallInputStateFilter();
    everPumped = true;
    lastPump = TickCount64();
    pumping = true;
    // Timers and sockets wait for the event loop: only pending input and posted events run.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers |
                                    QEventLoop::X11ExcludeTimers);
    pumping = false;
    std::vector<Deferred> later = std::exchange(deferred, {});
    if (AbortKeyPressed()) {
        // A stop ends the work and whatever the input that waited for it would start: of that
        // input only the releases are delivered, so that no key or button stays down, after the
        // press that stopped the work, so that Esc ends a gesture before its release comes.
        std::erase_if(later, [](const Deferred& d) {
            return !IsStopKey(*d.event) && !IsRelease(d.event->type());
        });
        std::stable_partition(later.begin(), later.end(),
                              [](const Deferred& d) { return IsStopKey(*d.event); });
    }
    for (Deferred& d : later)
        if (d.receiver) QCoreApplication::postEvent(d.receiver, d.event.release());
    HandOverToTheHandlersReturn();
}

bool InputPumpRunning() {
    return pumping;
}

void PumpInputState() {
    if (everPumped && TickCount64() - lastPump < kPumpIntervalMs) return;
    PumpInputStateNow();
}

bool AsyncKeyDown(int virtualKey) {
    PumpInputState();
    return IsKeyDown(virtualKey);
}

void OpenAbortKeyWatch() {
    watches.push_back({ModalWindow(), {}});
    if (abortWatches++ > 0) return;
    abortPressed = false;
    // Work the handler of a stopped action starts is stopped from its start.
    workStopped = StopLasts();
}

void CloseAbortKeyWatch() {
    std::vector<std::function<void()>> then;
    if (!watches.empty()) {
        then = std::move(watches.back().afterHandler);
        watches.pop_back();
    }
    if (--abortWatches > 0) {
        // Back in the modal loop of the dialog that asked for this work, under the outer work.
        if (!then.empty()) (new HandlerReturnCarrier(std::move(then)))->deleteLater();
        return;
    }
    for (std::function<void()>& f : then) afterHandler.push_back(std::move(f));
    // Only a handler run by an event loop has a rest to stop: work called before any loop runs
    // (the start-up's opening) goes on as it was.
    if ((abortPressed || workStopped) && LoopLevel() > 0) {
        stopOutlasts = true;
        stopLoopLevel = LoopLevel();
    }
    abortPressed = false;
    workStopped = false;
    for (const std::function<void()>& then : std::exchange(afterWatchedWork, {})) then();
    HandOverToTheHandlersReturn();
}

bool AbortKeyPressed() {
    return abortPressed || workStopped;
}

void ForgetAbortKeyPress() {
    abortPressed = false;
}

bool AbortKeyWatched() {
    return abortWatches > 0;
}

void StopWatchedWorkThen(std::function<void()> Then) {
    if (abortWatches == 0) {
        Then();
        return;
    }
    workStopped = true;
    afterWatchedWork.push_back(std::move(Then));
}

bool WatchedWorkAskedByModal() {
    return abortWatches > 0 && AskerModal() && ModalWindow() == AskerModal();
}

bool WatchedWorkStopped() {
    return workStopped;
}

bool StopOutlastsWork() {
    return StopLasts();
}

bool WorkUnderWay() {
    return abortWatches > 0 || pumping;
}

bool ModalShownByWork(const QWindow* window) {
    return abortWatches > 0 && window && window == ModalWindow() && window != AskerModal();
}

void AfterWorkHandlerReturns(std::function<void()> Then, const QWindow* asker) {
    // The outermost watch the dialog asked for; the work it asked for first is nested only when
    // other work was under way before.
    const auto asked = std::find_if(watches.begin(), watches.end(),
                                    [asker](const Watch& w) { return asker && w.asker == asker; });
    if (asked != watches.end() && asked != watches.begin()) {
        asked->afterHandler.push_back(std::move(Then));
        return;
    }
    afterHandler.push_back(std::move(Then));
    HandOverToTheHandlersReturn();
}
