#include "app/module_order.h"
#include "app/start_windows.h"
#include "platform/heap_reuse.h"

#include <QApplication>

int main(int argc, char** argv) {
    KeepLargeBlocksInHeap();
    // Sizes are the program's own design pixels scaled by its own UI factor.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    InitializeModules();
    const StartWindows windows = CreateStartWindows();
    windows.GraphAreaForm->show();
    return QApplication::exec();
}
