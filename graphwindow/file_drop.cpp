/*
 * The constructor installs the object as the window's event filter. It takes drag-enter and drop
 * events of that window only, accepts a drag when it carries URLs, and passes the local files of a
 * drop to the stored callback.
 */
#include "graphwindow/file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

TFileDrop::TFileDrop(QObject& window, std::function<void(const QStringList&)> DropFiles)
    : QObject(&window), dropFiles(std::move(DropFiles)) {
    window.installEventFilter(this);
}

bool TFileDrop::eventFilter(QObject* watched, QEvent* e) {
    if (watched != parent()) return false;
    switch (e->type()) {
    case QEvent::DragEnter: dragEnterEvent(static_cast<QDragEnterEvent*>(e)); return true;
    case QEvent::Drop: dropEvent(static_cast<QDropEvent*>(e)); return true;
    default: return false;
    }
}

void TFileDrop::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TFileDrop::dropEvent(QDropEvent* e) {
    QStringList files;
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    // A drop that carries only non-local URLs stays unaccepted, and the callback is not called.
    if (files.isEmpty()) return;
    e->acceptProposedAction();
    dropFiles(files);
}
