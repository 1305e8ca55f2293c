// The graph window's keys, seen before any of its controls gets them: Alt+arrows for the data
// panel, Esc, Ctrl+M for the pen, and the Ctrl letters of the commands that run once per press.
#pragma once

#include "links/graph_window_calls.h"

#include <Qt>

#include <functional>

class QEvent;
class QObject;
class QWidget;

struct TGraphKeyHost {
    // Ends a pick or drag under way.
    std::function<void()> CancelGesture;
    // Back to the normal mode.
    std::function<void()> NormalMode;
    // Clicks the pen tool button.
    std::function<void()> PenButton;
};

class TGraphKeys {
public:
    // Sees the keys of `window` and its controls from now on.
    TGraphKeys(QWidget& window, GraphWindowCalls& calls, TGraphKeyHost host);
    ~TGraphKeys();
    TGraphKeys(const TGraphKeys&) = delete;
    TGraphKeys& operator=(const TGraphKeys&) = delete;

    // True when the key is used up.
    bool FormKeyDown(int Key, Qt::KeyboardModifiers Shift, bool autoRepeat);
    void FormKeyUp(int Key);

private:
    // Gives the keys for the window or any of its controls to FormKeyDown and FormKeyUp first;
    // true when the key is used up.
    bool PreviewKey(QObject* receiver, QEvent* e);
    void InstallKeyPreview();

    QWidget& window;
    GraphWindowCalls& calls;
    TGraphKeyHost host;
    bool keydown = false; // a command letter is held; its repeats run nothing
    QObject* keyPreview = nullptr;
};
