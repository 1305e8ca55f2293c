/*
 * Reads little-endian RIFF/WAVE bytes into a PcmWave and converts its sample rate. ParseWave walks
 * the chunks from offset 12 and remembers the fmt chunk's fields. At the first data chunk it
 * checks those fields and decodes the samples, so a data chunk that comes before any fmt chunk is
 * refused. Both sample widths end up as signed 16-bit values. ResampleLinear works on the
 * interleaved frames that result, and keeps frame positions in integers so the fraction between
 * neighbours is exact.
 */
#include "platform/wave_image.h"

#include <cstring>

namespace {
// Assembled byte by byte, so the read needs no alignment and gives the same value on any host byte
// order.
std::uint32_t U32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t(b[3]) << 24);
}
std::uint16_t U16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}
} // namespace

std::uint64_t PcmWave::DurationMs() const {
    if (rate == 0) return 0;
    // Rounds up: 1 frame at 8000 Hz gives (1000 + 7999) / 8000 = 1 ms, while 8000 frames give
    // exactly 1000.
    return (std::uint64_t(Frames()) * 1000 + rate - 1) / rate;
}

std::optional<PcmWave> ParseWave(const QByteArray& image) {
    const char* d = image.constData();
    const std::size_t size = static_cast<std::size_t>(image.size());
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return std::nullopt;
    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    // The RIFF size is not trusted (a header may not be completed yet): walk to the end.
    for (std::size_t pos = 12; pos + 8 <= size;) {
        const std::uint32_t chunkSize = U32(d + pos + 4);
        const char* body = d + pos + 8;
        // The bytes the image actually holds after this chunk's header, which may be fewer than
        // chunkSize claims.
        const std::size_t present = size - pos - 8;
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            // The fields read reach offset 14 plus 2, so a shorter fmt body cannot hold them.
            if (chunkSize < 16 || present < 16) return std::nullopt;
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            bits = U16(body + 14);
            haveFormat = true;
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            if (!haveFormat || format != 1 || channels < 1 || channels > 8 || rate == 0 ||
                (bits != 8 && bits != 16))
                return std::nullopt;
            const std::size_t bytes = std::min<std::size_t>(chunkSize, present);
            const std::size_t frameBytes = std::size_t(channels) * (bits / 8);
            // Only whole frames count: 7 bytes of 16-bit stereo, with 4-byte frames, give 1 frame,
            // which is 2 samples.
            const std::size_t count = bytes / frameBytes * channels;
            PcmWave w;
            w.rate = rate;
            w.channels = channels;
            w.samples.resize(count);
            // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0, and 255
            // becomes 32512.
            for (std::size_t i = 0; i < count; ++i)
                w.samples[i] = bits == 16 ? static_cast<std::int16_t>(U16(body + 2 * i))
                                          : static_cast<std::int16_t>(
                                                (static_cast<unsigned char>(body[i]) - 128) * 256);
            return w;
        }
        // Chunks are padded to an even length: a 5-byte chunk at pos 12 puts the next one at 12 +
        // 8 + 5 + 1 = 26.
        const std::uint64_t next = pos + 8 + std::uint64_t(chunkSize) + (chunkSize & 1);
        if (next > size) break;
        pos = static_cast<std::size_t>(next);
    }
    return std::nullopt;
}

std::vector<std::int16_t> ResampleLinear(const std::vector<std::int16_t>& samples,
                                         unsigned channels, std::uint32_t fromRate,
                                         std::uint32_t toRate) {
    // Returns the input as it is when there is nothing to convert, or when a zero would be divided
    // by.
    if (channels == 0 || fromRate == 0 || toRate == 0 || fromRate == toRate) return samples;
    const std::size_t inFrames = samples.size() / channels;
    if (inFrames == 0) return {};
    // Rounded down: 3 frames taken from 1000 Hz to 2000 Hz give 6.
    const std::size_t outFrames =
        static_cast<std::size_t>(std::uint64_t(inFrames) * toRate / fromRate);
    std::vector<std::int16_t> out(outFrames * channels);
    for (std::size_t f = 0; f < outFrames; ++f) {
        const std::uint64_t num = std::uint64_t(f) * fromRate; // position × toRate
        const std::size_t i = static_cast<std::size_t>(num / toRate);
        const double t = double(num % toRate) / toRate;
        // The last input frame has no right neighbour and is held: with 3 frames doubled, output
        // frames 4 and 5 both take frame 2 as i and as j.
        const std::size_t j = i + 1 < inFrames ? i + 1 : i;
        for (unsigned c = 0; c < channels; ++c) {
            const double a = samples[i * channels + c];
            const double b = samples[j * channels + c];
            out[f * channels + c] = static_cast<std::int16_t>(a + (b - a) * t);
        }
    }
    return out;
}
