// libFuzzer target: metafile bytes as they come from a file, a drop or a project, played
// through the program's metafile player. The picture is played at a fixed small size so that
// each input costs its records, not a large picture's pixels. Built only by scripts/fuzz.sh.
#include "platform/metafile_player.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Text records measure and draw with fonts, which need the application object.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    QString error;
    const QImage picture = PlayMetafileBytes(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &error, QSize(320, 240));
    // Touch the pixels so that a picture reported larger than its buffer shows.
    if (!picture.isNull()) (void)picture.pixel(picture.width() - 1, picture.height() - 1);
    return 0;
}
