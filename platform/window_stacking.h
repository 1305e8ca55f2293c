// The window manager's stacking order of the program's windows, as it publishes it on the root
// window (_NET_CLIENT_LIST_STACKING), and a watch on its changes. A window manager raises a
// window the program is told nothing of, as on a click on the window already active; the order
// shows it. Without an X server, or without a window manager that publishes the order, there is
// no order and no change.
#pragma once

#include <QtGui/qwindowdefs.h>

#include <functional>
#include <vector>

class QObject;

// The managed windows' X ids from the bottom to the top; empty where none is known.
std::vector<WId> ClientStacking();

// Calls `changed` whenever the window manager publishes the stacking order again, as long as
// `owner` lives.
void WatchClientStacking(QObject& owner, std::function<void()> changed);
