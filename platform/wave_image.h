// Reading a RIFF/WAVE image held in memory into interleaved 16-bit samples, and the linear
// resampling used when a sound device refuses the wave's rate.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

struct PcmWave {
    std::uint32_t rate = 0;
    std::uint16_t channels = 0;
    std::vector<std::int16_t> samples; // frames × channels, interleaved

    std::size_t Frames() const { return channels ? samples.size() / channels : 0; }
    // Whole milliseconds the frames last, rounded up.
    std::uint64_t DurationMs() const;
};

// PCM with 8 or 16 bits and 1 to 8 channels at any nonzero rate. The data chunk gives as many
// frames as its stated size and the bytes present both allow (a stated size of 0 gives none).
// Anything else is no playable wave.
std::optional<PcmWave> ParseWave(const QByteArray& image);

// The same sound at another rate, by linear interpolation between neighbouring frames.
std::vector<std::int16_t> ResampleLinear(const std::vector<std::int16_t>& samples,
                                         unsigned channels, std::uint32_t fromRate,
                                         std::uint32_t toRate);
