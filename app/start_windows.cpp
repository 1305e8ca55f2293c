#include "app/start_windows.h"

#include <QApplication>
#include <QMainWindow>

std::unique_ptr<QWidget> CreateStartWindows() {
    QApplication::setApplicationName(QStringLiteral("TARVIK"));
    QApplication::setQuitOnLastWindowClosed(true);
    auto main = std::make_unique<QMainWindow>();
    main->setWindowTitle(QStringLiteral("TARVIK"));
    main->resize(600, 600);
    return main;
}
