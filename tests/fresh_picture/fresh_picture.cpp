// Draws a project as a fresh start of the program draws it: a new process, the modules
// initialised, the windows created and the project named on the command line opened. Writes
// the graph's composed picture as a PNG. The tests that replace documents compare their
// pictures with this one, so that no state left over from an earlier document goes unseen.
//
//     fresh_picture PROJECT.tvk PICTURE.png
//
// Messages the program shows are answered with O K and listed on the standard error.
#include "app/module_order.h"
#include "app/start_windows.h"
#include "core/layer_images.h"
#include "core/message_dialog.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: fresh_picture PROJECT.tvk PICTURE.png\n");
        return 2;
    }
    // The settings of a first start, whatever the user's are, but for the graph's size: it stays
    // as the project text holds it, so that the picture has the size of the one it is compared
    // with whatever screen the opening fitted that one to.
    auto store = std::make_unique<MemorySettingsStore>();
    store->WriteBool(QStringLiteral("State"), QStringLiteral("AreaSizeByFile"), true);
    SetSettingsStore(std::move(store));
    SetMsgBoxResponder([](const QString& text, TMsgDlgType, TMsgDlgButtons) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return int(mrOk);
    });
    InitializeModules();
    StartWindows windows = StartProgram({args[1]});
    const bool written = LImage[0].Image().save(args[2], "PNG");
    windows = StartWindows{};
    return written ? 0 : 1;
}
