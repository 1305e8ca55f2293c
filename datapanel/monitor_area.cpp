/*
 * Gives a window's monitor area: the test hook's result when set, otherwise its screen's geometry
 * and work area, with the task bar height as their height difference.
 */
#include "datapanel/monitor_area.h"

#include <QScreen>
#include <QWidget>

std::function<std::optional<TMonitorArea>()>& MonitorAreaOverride() {
    static std::function<std::optional<TMonitorArea>()> override;
    return override;
}

std::optional<TMonitorArea> MonitorAreaOf(const QWidget& window) {
    if (MonitorAreaOverride()) return MonitorAreaOverride()();
    const QScreen* screen = window.screen();
    if (!screen) return std::nullopt;
    const QRect monitor = screen->geometry();
    const QRect work = screen->availableGeometry();
    return TMonitorArea{monitor, work, monitor.height() - work.height()};
}
