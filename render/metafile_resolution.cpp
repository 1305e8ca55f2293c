#include "render/metafile_resolution.h"

#include "platform/extended.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtEndian>

#include <cstdint>

namespace {

// The enhanced metafile header record (type 1) and the byte offsets of the fields used.
constexpr std::uint32_t EmrHeader = 1;
constexpr int FrameLeft = 24, FrameTop = 28, FrameRight = 32, FrameBottom = 36;
constexpr int DeviceCx = 72, DeviceCy = 76, MillimetresCx = 80, MillimetresCy = 84;
constexpr int MicrometresCx = 100, MicrometresCy = 104;
constexpr std::uint32_t HeaderWithMillimetres = 88, HeaderWithMicrometres = 108;

std::int32_t Get(const char* p, int at) {
    return qFromLittleEndian<std::int32_t>(p + at);
}
void Put(char* p, int at, std::int32_t v) {
    qToLittleEndian<std::int32_t>(v, p + at);
}

struct HeaderData {
    QByteArray* stream;
    int DpiX;
    int DpiY;
    bool ok = true;
};

// One axis of the header: frame extent (0.01 mm) and reference device size (pixels and mm).
// The frame's pixel extent is rounded to the nearest pixel rather than truncated: a frame
// written at a resolution that does not divide 2540 would otherwise lose a pixel.
bool RewriteAxis(char* h, int frameLow, int frameHigh, int device, int millimetres,
                 int micrometres, bool withMicrometres, int dpi) {
    const Extended mm = Get(h, millimetres);
    if (mm <= 0) return false;
    const Extended devicePixels = Get(h, device);
    const Extended extent = Extended(Get(h, frameHigh)) - Get(h, frameLow);
    std::int32_t pixels = 0, frame = 0, newMm = 0, newUm = 0;
    if (!RoundToInt32(extent * devicePixels / mm / 100, pixels) ||
        !RoundToInt32(Extended(pixels) * 2540 / dpi + Get(h, frameLow), frame) ||
        !RoundToInt32(devicePixels * 25.4L / dpi, newMm) ||
        !RoundToInt32(devicePixels * 25400 / dpi, newUm))
        return false;
    Put(h, frameHigh, frame);
    Put(h, millimetres, newMm);
    if (withMicrometres) Put(h, micrometres, newUm);
    return true;
}

// Called for every record in order: the header is written changed, any other record as it is.
// Always 1, so that the walk runs to the end.
int EnumMetafileHeaderProc(const char* record, std::uint32_t size, HeaderData& data) {
    if (qFromLittleEndian<std::uint32_t>(record) != EmrHeader) {
        data.stream->append(record, size);
        return 1;
    }
    QByteArray header(record, size);
    char* h = header.data();
    const bool micro = size >= HeaderWithMicrometres;
    data.ok = data.ok && size >= HeaderWithMillimetres &&
              RewriteAxis(h, FrameLeft, FrameRight, DeviceCx, MillimetresCx, MicrometresCx, micro,
                          data.DpiX) &&
              RewriteAxis(h, FrameTop, FrameBottom, DeviceCy, MillimetresCy, MicrometresCy, micro,
                          data.DpiY);
    data.stream->append(header);
    return 1;
}

int ScreenDpi(bool across) {
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (!screen) return 96;
    const int dpi = qRound(across ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY());
    return dpi > 0 ? dpi : 96;
}

} // namespace

int ScreenDpiX() {
    return ScreenDpi(true);
}
int ScreenDpiY() {
    return ScreenDpi(false);
}

bool SetMetafileResolution(QByteArray& Emf, int DpiX, int DpiY) {
    if (DpiX < 0 || DpiY < 0) return false;
    HeaderData data{nullptr, DpiX == 0 ? ScreenDpiX() : DpiX, DpiY == 0 ? ScreenDpiY() : DpiY};
    QByteArray stream;
    stream.reserve(Emf.size());
    data.stream = &stream;
    const char* p = Emf.constData();
    qsizetype at = 0;
    // A well-formed file starts with the header and is a chain of records of 4-byte multiples.
    if (Emf.size() < 8 || qFromLittleEndian<std::uint32_t>(p) != EmrHeader) return false;
    while (at < Emf.size()) {
        if (Emf.size() - at < 8) return false;
        const std::uint32_t size = qFromLittleEndian<std::uint32_t>(p + at + 4);
        if (size < 8 || size % 4 != 0 || size > std::uint64_t(Emf.size() - at)) return false;
        EnumMetafileHeaderProc(p + at, size, data);
        at += size;
    }
    if (!data.ok) return false;
    Emf = stream;
    return true;
}
