// libFuzzer target: picture bytes as they come from a file, read through the program's picture
// reader with its size caps. Built only by scripts/fuzz.sh.
#include "platform/picture_file.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Metafiles among the pictures draw text, which needs fonts and so the application object.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    const QImage picture =
        ReadPictureBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    // Touch the pixels so that a picture reported larger than its buffer shows.
    if (!picture.isNull()) (void)picture.pixel(picture.width() - 1, picture.height() - 1);
    return 0;
}
