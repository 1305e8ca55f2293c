#include "platform/jpeg_scans.h"

#include <cstring>
#include <vector>

namespace {

// The device's bytes one at a time, read a buffer at a time.
class ByteReader {
public:
    explicit ByteReader(QIODevice& device) : device(device) {}
    // The next byte, or -1 at the end.
    int Next() {
        if (at == size && !Fill()) return -1;
        return buffer[at++];
    }
    // Passes over bytes up to the next 0xFF; false at the end.
    bool ToNextFF() {
        for (;;) {
            const void* ff = std::memchr(buffer.data() + at, 0xFF, size - at);
            if (ff) {
                at = std::size_t(static_cast<const unsigned char*>(ff) - buffer.data());
                return true;
            }
            at = size;
            if (!Fill()) return false;
        }
    }
    // Passes over n bytes; false when the bytes end first.
    bool Skip(std::size_t n) {
        while (n > size - at) {
            n -= size - at;
            at = size;
            if (!Fill()) return false;
        }
        at += n;
        return true;
    }

private:
    bool Fill() {
        const qint64 n = device.read(reinterpret_cast<char*>(buffer.data()), qint64(buffer.size()));
        at = 0;
        size = n > 0 ? std::size_t(n) : 0;
        return size > 0;
    }
    QIODevice& device;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(64 * 1024);
    std::size_t at = 0, size = 0;
};

constexpr int kStartOfScan = 0xDA;
constexpr int kEndOfImage = 0xD9;

// Markers that stand alone, without a length: the start, the restarts and TEM.
bool StandsAlone(int marker) {
    return marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}

} // namespace

int JpegScans(QIODevice& device, int most) {
    ByteReader bytes(device);
    int scans = 0;
    // Segments carry their length and are passed over whole; between them, a scan's coded data,
    // in which 0xFF stands only before a zero (a stuffed byte), a restart or the next marker.
    while (bytes.ToNextFF()) {
        bytes.Next();
        int marker = bytes.Next();
        while (marker == 0xFF) marker = bytes.Next();
        if (marker < 0 || marker == kEndOfImage) break;
        if (marker == 0x00 || StandsAlone(marker)) continue;
        const int high = bytes.Next(), low = bytes.Next();
        if (low < 0) break;
        const int length = high << 8 | low;
        if (marker == kStartOfScan && ++scans > most) break;
        // A length below 2 holds nothing: libjpeg reads the next marker right after it.
        if (length > 2 && !bytes.Skip(std::size_t(length - 2))) break;
    }
    return scans;
}
