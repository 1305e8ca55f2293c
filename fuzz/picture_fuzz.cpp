// libFuzzer target: picture bytes as they come from a file, read through the program's picture
// readers (whole, and for views) with their size caps. Built only by scripts/fuzz.sh.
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
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage picture = ReadPictureBytes(bytes);
    // Touch the pixels so that a picture reported larger than its buffer shows.
    if (!picture.isNull()) (void)picture.pixel(picture.width() - 1, picture.height() - 1);
    // The same bytes read for small views: pictures beyond them are decoded row by row and
    // reduced.
    const TPictureForView shown = ReadPictureBytesForView(bytes, QSize(64, 48));
    for (const QImage* part : {&shown.whole, &shown.middle})
        if (!part->isNull()) (void)part->pixel(part->width() - 1, part->height() - 1);
    return 0;
}
