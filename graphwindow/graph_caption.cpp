/*
 * Builds the window title and the application name from the project path and encoding, and sets
 * both together. While no path is set, the caption the window had when this object was built
 * stands in.
 */
#include "graphwindow/graph_caption.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

TCaptionText CaptionFor(const QString& path, TProjectEncoding encoding, const QString& initial) {
    // With a path such as /a/plot.txt read as Ansi, the title becomes "TARVIK :
    // plot.txt(Shift-Jis)" and the application name becomes "plot.txt".
    if (path.isEmpty()) return {initial, QStringLiteral("TARVIK")};
    const QString name = QFileInfo(path).fileName();
    return {QStringLiteral("TARVIK : ") + name +
                (encoding == TProjectEncoding::Ansi ? QStringLiteral("(Shift-Jis)") : QString()),
            name};
}

TGraphCaption::TGraphCaption(QWidget& window) : window(window), titlecaption(window.windowTitle()) {}

void TGraphCaption::setcaption() {
    Show(CaptionFor(ProjectPath, ProjectEncoding, titlecaption));
}

void TGraphCaption::setInitCaption() {
    Show(CaptionFor(QString(), ProjectEncoding, titlecaption));
}

void TGraphCaption::Show(const TCaptionText& text) {
    window.setWindowTitle(text.title);
    QApplication::setApplicationName(text.applicationName);
}
