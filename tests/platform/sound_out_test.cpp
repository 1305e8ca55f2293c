#include "platform/sound_backend.h"
#include "platform/sound_out.h"

#include "tests/support/fake_clock.h"
#include "tests/support/wave_builder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Waits (in real time, without moving the fake clock) until `done` or a generous bound.
template <typename F> bool WaitFor(F done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

class SoundOut : public ::testing::Test {
protected:
    void SetUp() override { UseSilentSound(true); }
    void TearDown() override {
        StopSound();
        QCoreApplication::processEvents();
    }
};

TEST_F(SoundOut, OneSecondWaveEndsAfterASecondOnTheClock) {
    FakeClock clock;
    const std::uint64_t start = clock.NowMs();
    std::optional<std::uint64_t> endedAt;
    bool completed = false;
    ASSERT_TRUE(PlaySoundImage(SilentWave(22050, 22050), [&](bool c) {
        endedAt = clock.NowMs();
        completed = c;
    }));
    ASSERT_TRUE(WaitFor([&] { return endedAt.has_value(); }));
    EXPECT_TRUE(completed);
    EXPECT_GE(*endedAt - start, 1000u);
    EXPECT_LT(*endedAt - start, 1100u);
    EXPECT_FALSE(SoundPlaying());
}

TEST_F(SoundOut, NewPlayStopsTheOld) {
    std::vector<bool> ends;
    // Real clock: the long wave would take a minute, so only a stop ends it in time.
    ASSERT_TRUE(PlaySoundImage(SilentWave(100, 6000), [&](bool c) { ends.push_back(c); }));
    EXPECT_TRUE(SoundPlaying());
    ASSERT_TRUE(PlaySoundImage(SilentWave(22050, 22), [&](bool c) { ends.push_back(c); }));
    ASSERT_TRUE(WaitFor([&] { return ends.size() == 2; }));
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
}

TEST_F(SoundOut, StopIsIdempotent) {
    StopSound(); // nothing playing
    int ends = 0;
    ASSERT_TRUE(PlaySoundImage(SilentWave(100, 6000), [&](bool) { ++ends; }));
    StopSound();
    StopSound();
    EXPECT_FALSE(SoundPlaying());
    ASSERT_TRUE(WaitFor([&] { return ends == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 1);
}

TEST_F(SoundOut, UnplayableImageIsRefusedWithoutNotification) {
    int ends = 0;
    EXPECT_FALSE(PlaySoundImage(QByteArray("RIFF"), [&](bool) { ++ends; }));
    EXPECT_FALSE(PlaySoundImageSync(QByteArray(), {}, [&](bool) { ++ends; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 0);
}

TEST_F(SoundOut, SynchronousPlayReturnsAfterItsDurationOrWhenAborted) {
    FakeClock clock;
    std::uint64_t start = clock.NowMs();
    EXPECT_TRUE(PlaySoundImageSync(SilentWave(11025, 5513))); // 500.05 ms
    EXPECT_GE(clock.NowMs() - start, 501u);

    start = clock.NowMs();
    int polls = 0;
    EXPECT_FALSE(PlaySoundImageSync(SilentWave(100, 6000), [&] { return ++polls == 3; }));
    EXPECT_EQ(polls, 3);
    EXPECT_LT(clock.NowMs() - start, 1000u);
    EXPECT_FALSE(SoundPlaying());
}

} // namespace

namespace {

// ALSA's "null" device exists without any sound card and takes whatever it is given.
TEST(AlsaBackend, PlaysOnADeviceAndReportsAMissingOne) {
    const PcmWave wave =
        *ParseWave(MakeWave(8000, 2, 16, 800, [](std::uint32_t i) { return int(i % 40) * 500; }));
    std::atomic<bool> stop{false};
    EXPECT_EQ(PlayOnAlsa(wave, stop, "null"), AlsaResult::Played);
    EXPECT_EQ(PlayOnAlsa(wave, stop, "no_such_device_here"), AlsaResult::NoDevice);
}

} // namespace
