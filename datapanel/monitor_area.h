// The monitor the data panel places both windows on: the graph window's screen, its work area
// and the task bar height. Tests put a screen of a size of their own in its place.
#pragma once

#include "datapanel/panel_layout.h"

#include <functional>
#include <optional>

class QWidget;

// Empty while the window has no screen.
std::optional<TMonitorArea> MonitorAreaOf(const QWidget& window);

// When set, the monitor of every window.
std::function<std::optional<TMonitorArea>()>& MonitorAreaOverride();
