#include "app/module_order.h"
#include "app/qt_translations.h"
#include "app/start_windows.h"
#include "platform/heap_reuse.h"

#include <QApplication>

int main(int argc, char** argv) {
    KeepLargeBlocksInHeap();
    // Sizes are the program's own design pixels scaled by its own UI factor.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    // Standard dialogs and menus in Japanese where Qt's catalogue is installed.
    LoadQtJapanese(app);
    InitializeModules();
    const StartWindows windows = StartProgram(QApplication::arguments().mid(1));
    return QApplication::exec();
}
