// What the graph window asks of the data panel window, which fills it when it is created.
// Until then the window is missing and every request does nothing.
#pragma once

#include <QPointer>
#include <QStringList>

#include <functional>

class QWidget;
class TBitmap;

struct DataPanelLink {
    QPointer<QWidget> Window;
    // Places the data panel again beside the graph window.
    std::function<void()> SetPosition = [] {};
    // The graph window's frame changed (the window manager framed it after it was shown).
    std::function<void()> FrameChanged = [] {};
    // Files dropped on the graph window.
    std::function<void(const QStringList&)> DropFiles = [](const QStringList&) {};
    // The graph window was activated while the semi-transparent mode is on: the panel turns
    // translucent and hides its row list.
    std::function<void()> GraphActivated = [] {};
    // The pointer entered the graph window: the point-letter bar hides and the row list
    // scrolls to its left edge.
    std::function<void()> GraphMouseEnter = [] {};
    // The formula image of point row n (1..22), null without a row; a drag writes its live
    // text there and calls PntRowImageChanged.
    std::function<TBitmap*(int)> PntRowImage = [](int) { return static_cast<TBitmap*>(nullptr); };
    std::function<void(int)> PntRowImageChanged = [](int) {};
    // Typesets the formula of point row n again.
    std::function<void(int)> ShowPntRowText = [](int) {};
};
