// Files dropped on a window: an event filter on the window that takes a drag carrying URLs and
// hands the local files of a drop to its receiver.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QDragEnterEvent;
class QDropEvent;

class TFileDrop final : public QObject {
public:
    // Filters the drag events of window (its child, deleted with it).
    TFileDrop(QObject& window, std::function<void(const QStringList&)> DropFiles);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A drag with URLs is taken; a drop with local files hands them on, in their order.
    void dragEnterEvent(QDragEnterEvent* e);
    void dropEvent(QDropEvent* e);

    std::function<void(const QStringList&)> dropFiles;
};
