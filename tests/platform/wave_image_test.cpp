/*
 * Checks that WAV images built by MakeWave or SilentWave parse into interleaved 16-bit samples
 * with a rate and a channel count, or are refused. The frame count comes from the stated data size
 * capped by the bytes present, and the duration is rounded up to whole milliseconds.
 * ResampleLinear converts interleaved samples between two rates by linear interpolation.
 */
#include "platform/wave_image.h"

#include "tests/support/wave_builder.h"

#include <gtest/gtest.h>

namespace {

TEST(WaveImage, ReadsSixteenAndEightBitPcm) {
    auto w = ParseWave(MakeWave(22050, 2, 16, 3, [](std::uint32_t i) { return -1000 * int(i); }));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->rate, 22050u);
    EXPECT_EQ(w->channels, 2);
    // The generator is given the frame index, and both channels of frame i hold -1000 i.
    EXPECT_EQ(w->samples, (std::vector<std::int16_t>{0, 0, -1000, -1000, -2000, -2000}));

    auto w8 = ParseWave(MakeWave(8000, 1, 8, 3, [](std::uint32_t i) { return 127 + int(i); }));
    ASSERT_TRUE(w8);
    // Unsigned 8-bit samples are centred on 128 and scaled by 256: 127 gives -256, 128 gives 0,
    // 129 gives 256.
    EXPECT_EQ(w8->samples, (std::vector<std::int16_t>{-256, 0, 256}));
}

TEST(WaveImage, FramesAreWhatTheSizeAndTheBytesBothAllow) {
    const auto tone = [](std::uint32_t) { return 1; };
    struct Case {
        const char* what;
        std::uint32_t frames;
        long long stated;
        std::size_t expected;
    };
    // A frame of 2 channels at 16 bits is 4 bytes, and 10 frames give 40 bytes. A stated size of
    // 12 keeps 3 frames, and 42 is capped at the 40 bytes present.
    for (Case c : {Case{"stated size 0, as before the header is completed", 10, 0, 0},
                   Case{"stated size beyond the bytes present", 10, 4000, 10},
                   Case{"stated size short of the bytes present", 10, 12, 3},
                   Case{"half a frame at the end", 10, 42, 10}}) {
        SCOPED_TRACE(c.what);
        auto w = ParseWave(MakeWave(22050, 2, 16, c.frames, tone, c.stated));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Frames(), c.expected);
    }
}

TEST(WaveImage, RefusesWhatItCannotPlay) {
    const auto tone = [](std::uint32_t) { return 0; };
    QByteArray noRate = MakeWave(0, 2, 16, 4, tone);
    QByteArray float32 = MakeWave(22050, 2, 32, 4, tone);
    QByteArray notRiff = MakeWave(22050, 2, 16, 4, tone);
    notRiff[0] = 'X';
    QByteArray truncated = MakeWave(22050, 2, 16, 4, tone).left(30);
    for (const QByteArray& image : {noRate, float32, notRiff, truncated, QByteArray()})
        EXPECT_FALSE(ParseWave(image));
}

TEST(WaveImage, DurationRoundsUp) {
    // 22050 frames at 22050 Hz is 1000 ms, while a single frame (about 0.045 ms) rounds up to 1
    // ms.
    EXPECT_EQ(ParseWave(SilentWave(22050, 22050))->DurationMs(), 1000u);
    EXPECT_EQ(ParseWave(SilentWave(22050, 1))->DurationMs(), 1u);
    EXPECT_EQ(ParseWave(SilentWave(22050, 0))->DurationMs(), 0u);
}

TEST(WaveImage, LinearResampling) {
    const std::vector<std::int16_t> ramp = {0, 0, 100, -100, 200, -200, 300, -300};
    // Going from 10 to 20 Hz doubles the 4 frames to 8, putting the midpoint between each
    // neighbouring pair. The last frame repeats, since it has nothing after it to interpolate
    // towards.
    EXPECT_EQ(ResampleLinear(ramp, 2, 10, 20),
              (std::vector<std::int16_t>{0, 0, 50, -50, 100, -100, 150, -150, 200, -200, 250, -250,
                                         300, -300, 300, -300}));
    // Going from 20 to 10 Hz keeps every second frame, here the frames holding 0 and 200.
    EXPECT_EQ(ResampleLinear(ramp, 2, 20, 10), (std::vector<std::int16_t>{0, 0, 200, -200}));
    EXPECT_EQ(ResampleLinear(ramp, 2, 22050, 22050), ramp);
    // A second of sound stays a second.
    EXPECT_EQ(ResampleLinear(std::vector<std::int16_t>(22050 * 2), 2, 22050, 48000).size(),
              48000u * 2);
}

} // namespace
