// Builds small RIFF/WAVE images in memory for sound tests.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

inline void PutLe(QByteArray& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A PCM wave of `frames` frames; sample i of a channel is `sample(i)`. `statedDataSize`
// overrides the data chunk's size field when not negative.
template <typename F>
QByteArray MakeWave(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits,
                    std::uint32_t frames, F sample, long long statedDataSize = -1) {
    const std::uint32_t blockSize = channels * (bits / 8);
    const std::uint32_t dataSize = frames * blockSize;
    QByteArray b("RIFF");
    PutLe(b, dataSize + 36, 4);
    b.append("WAVEfmt ");
    PutLe(b, 16, 4);
    PutLe(b, 1, 2);
    PutLe(b, channels, 2);
    PutLe(b, rate, 4);
    PutLe(b, rate * blockSize, 4);
    PutLe(b, blockSize, 2);
    PutLe(b, bits, 2);
    b.append("data");
    PutLe(b, statedDataSize >= 0 ? std::uint32_t(statedDataSize) : dataSize, 4);
    for (std::uint32_t i = 0; i < frames; ++i)
        for (std::uint16_t c = 0; c < channels; ++c)
            PutLe(b, static_cast<std::uint16_t>(sample(i)), bits / 8);
    return b;
}

inline QByteArray SilentWave(std::uint32_t rate, std::uint32_t frames) {
    return MakeWave(rate, 2, 16, frames, [](std::uint32_t) { return 0; });
}
