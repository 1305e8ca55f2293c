#include "app/start_windows.h"

#include "core/ui_scale.h"

#include <QApplication>
#include <QMainWindow>

std::unique_ptr<QWidget> CreateStartWindows() {
    QApplication::setApplicationName(QStringLiteral("TARVIK"));
    QApplication::setQuitOnLastWindowClosed(true);
    auto main = std::make_unique<QMainWindow>();
    main->setWindowTitle(QStringLiteral("TARVIK"));
    // The graph window's creation fixes the UI factor before any other window scales itself.
    InitDisplayScale(main.get());
    ResetTextSizes();
    main->resize(600, 600);
    return main;
}
