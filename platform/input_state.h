// Key and button state that can be asked at any moment, by Windows virtual-key number, as
// long computations and the formula language poll it. An application-wide event filter keeps
// it current; loops that never return to the event loop call the pump, which takes in pending
// input without delivering it (the events reach their handlers later, in order).
#pragma once

#include <Qt>

#include <QPoint>

#include <functional>
#include <optional>

class QWindow;

// The virtual-key numbers the program names.
namespace vk {
constexpr int LButton = 0x01;
constexpr int RButton = 0x02;
constexpr int MButton = 0x04;
constexpr int Back = 0x08;
constexpr int Tab = 0x09;
constexpr int Return = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Menu = 0x12; // Alt
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int Prior = 0x21;
constexpr int Next = 0x22;
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;
constexpr int Digit0 = 0x30;  // '0'..'9'
constexpr int LetterA = 0x41; // 'A'..'Z'
constexpr int Numpad0 = 0x60;
constexpr int F1 = 0x70; // F1..F24
constexpr int Count = 256;
} // namespace vk

// The virtual key of a Qt key, or 0 when the key has none.
int VirtualKeyOfQtKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The recorded state; numbers outside 0..255 are never down.
bool IsKeyDown(int virtualKey);
void SetKeyDown(int virtualKey, bool down); // tests, and the event filter
void ClearInputState();

// Qt reports buttons as the user mapped them; the swap flag exists for callers that follow
// the system's swapped-buttons setting, and tests set it.
bool MouseButtonsSwapped();
void SetMouseButtonsSwapped(bool swapped);

// The pointer's position on the screen; tests may pin it.
QPoint CursorPos();
void SetCursorPosOverride(std::optional<QPoint> pos);

// Installs the event filter on the application (once; later calls do nothing).
void InstallInputStateFilter();

// Takes in pending input when at least 50 ms passed since the last pump; does nothing when
// called from inside a pump or off the GUI thread. The unthrottled form is for tests.
void PumpInputState();
void PumpInputStateNow();
// A pump is taking in input now. A filter on the whole application that sees events before the
// pump does lets them pass then: they come again, to it too, once the work that pumps is over.
bool InputPumpRunning();

// The pump, then the recorded state: what the program asks when it polls a key.
bool AsyncKeyDown(int virtualKey);

// While work runs (every evaluation, a script, a long drawing), a press of Esc or F1 counts
// until it is read: a tap whose press and release both arrive between two polls (the event loop
// of a wait, or one pump) still stops the work. A press counts once, when it first comes in: held
// back and delivered again, it stops nothing more. A press a modal dialog receives is that
// dialog's own key and does not count, unless that dialog asked for the work (it was up when the
// innermost watch opened, as a keypad opened in a script's wait is for its send); then it is the
// stop and the dialog never gets it. Nor does any other dialog get a press that stopped work (Esc
// would close it or give up its input); a main window gets it afterwards. Watches nest; the
// outermost one starts and ends with no press counted, and at its end calls what waits for the
// work to be over. A pump while a stop is in force delivers of the input it held back only the
// press that stopped the work and the releases, the press first, so that Esc ends a drag before
// its release comes: the rest would start again what the stop ended.
void OpenAbortKeyWatch();
void CloseAbortKeyWatch();
class AbortKeyWatch {
public:
    AbortKeyWatch() { OpenAbortKeyWatch(); }
    ~AbortKeyWatch() { CloseAbortKeyWatch(); }
    AbortKeyWatch(const AbortKeyWatch&) = delete;
    AbortKeyWatch& operator=(const AbortKeyWatch&) = delete;
};
// A press of Esc or F1 was seen under a watch and not yet forgotten, or the work was told to stop.
bool AbortKeyPressed();
// The press was acted on (the script asked whether to stop): it counts no more.
void ForgetAbortKeyPress();
// Work that a watch covers is under way.
bool AbortKeyWatched();
// Tells the work under way to stop, as a press of Esc would, but for good: forgetting the press
// does not take it back. Then is called once the outermost watch has ended, or at once when none
// is open.
void StopWatchedWorkThen(std::function<void()> Then);
// Work a watch covers is under way, asked for by the modal dialog that is up now (the keypad's
// send): the dialog blocks every other window of the program while it runs.
bool WatchedWorkAskedByModal();
// The work under way was told to stop and has not ended yet.
bool WatchedWorkStopped();

// A stop ends the whole action, not one evaluation of it: once stopped work that an event loop's
// handler ran has ended, work that the same handler starts afterwards starts stopped, until
// control is back in an event loop (a posted notice comes, new input other than a release
// arrives from outside any work, or the loop that ran the handler has ended).
bool StopOutlastsWork();
// Work a watch covers is under way, or a pump takes in input inside some work.
bool WorkUnderWay();
// The window is the modal dialog the work under way put up (a message it shows): its answer and
// its close box are its own, not a stop. A dialog that was up when the innermost work began is
// not one, at whatever depth that work runs.
bool ModalShownByWork(const QWindow* window);
// Runs Then once the handler that started the work under way (or, with no work under way, the
// caller's handler) has returned to the event loop that called it: a deferred deletion carries
// it, which Qt delivers only then. With `asker`, a modal dialog that asked for work nested in
// other work (a keypad opened in a script's wait), Then waits only for the handler that started
// the work that dialog asked for, as the outer work goes on only once that dialog has gone.
void AfterWorkHandlerReturns(std::function<void()> Then, const QWindow* asker = nullptr);
