// A user's input and window-manager requests on the test's X display. The pointer and the keys
// go through the XTEST extension: the server takes them for the devices' own, so a window
// manager sees a click before the program does, as it sees a real one. The requests are those
// a title-bar button or a task bar sends to the window manager.
#pragma once

#include <QPoint>
#include <QRect>

#include <cstdint>

class QWidget;

// Whether the display takes input through XTEST.
bool CanFakeInput();

// Moves the pointer to `global` and clicks the left button `count` times, as a double-click
// for 2; the program runs its events between the presses and releases.
void Click(QPoint global, int count = 1);
// Clicks the left button where the pointer is.
void ClickHere();
// Presses and releases the key of `keysym` (X11/keysymdef.h).
void PressKey(std::uint32_t keysym);

constexpr std::uint32_t kKeyEscape = 0xff1b;
constexpr std::uint32_t kKeyReturn = 0xff0d;

// Asks the window manager to minimise `window`, as the title bar's minimise button does.
void AskToMinimise(const QWidget& window);

// Asks the window manager to bring `window` to the front, as a task bar's button does: a
// minimised window is shown again.
void AskToActivate(const QWidget& window);

// Asks the window manager to close `window`, as the title bar's close button does: it sends the
// window the close request (WM_DELETE_WINDOW).
void AskToClose(const QWidget& window);

// Whether a window manager runs on the display.
bool WindowManagerRuns();

// Whether `upper` lies above `lower` in the X server's stacking order of the screen's windows:
// the windows themselves without a window manager, the frames it put them in with one.
bool StackedAbove(const QWidget& upper, const QWidget& lower);
// The same for the X window `upper` of any program.
bool StackedAbove(std::uint32_t upper, const QWidget& lower);

// The window's frame where the X server has it now, as the user sees it: the window itself
// without a window manager.
QRect FrameOnScreen(const QWidget& window);
