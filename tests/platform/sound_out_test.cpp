#include "platform/sound_backend.h"
#include "platform/sound_out.h"

#include "tests/support/fake_clock.h"
#include "tests/support/wave_builder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Waits in real time, without moving the fake clock, until `done` or the bound.
template <typename F> bool WaitFor(F done, int boundMs = 5000) {
    for (int i = 0; i < boundMs && !done(); ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

class SoundOut : public ::testing::Test {
protected:
    void SetUp() override { UseSilentSound(true); }
    void TearDown() override {
        StopSound(); // before the clock goes
        QCoreApplication::processEvents();
    }
    FakeClock clock;
    // What the end notifications reported; kept here, since a notification may still arrive
    // after a failed check has left the test's body.
    std::vector<bool> ends;
    SoundEndHandler Recorder() {
        return [this](bool completed) { ends.push_back(completed); };
    }
};

TEST_F(SoundOut, OneSecondWaveEndsAfterASecondOnTheClock) {
    const std::uint64_t start = clock.NowMs();
    ASSERT_TRUE(PlaySoundImage(SilentWave(22050, 22050), Recorder()));
    clock.Advance(990);
    WaitFor([&] { return !ends.empty(); }, 50);
    EXPECT_TRUE(ends.empty()) << "ended early";
    EXPECT_TRUE(SoundPlaying());
    clock.Advance(10); // now start + 1000, and the clock stays there
    ASSERT_TRUE(WaitFor([&] { return !ends.empty(); }));
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_EQ(clock.NowMs() - start, 1000u);
    EXPECT_FALSE(SoundPlaying());
}

TEST_F(SoundOut, NewPlayStopsTheOld) {
    ASSERT_TRUE(PlaySoundImage(SilentWave(100, 6000), Recorder()));
    EXPECT_TRUE(SoundPlaying());
    ASSERT_TRUE(PlaySoundImage(SilentWave(22050, 22), Recorder()));
    clock.Advance(1);
    ASSERT_TRUE(WaitFor([&] { return ends.size() == 2; }));
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
}

TEST_F(SoundOut, StopIsIdempotent) {
    StopSound(); // nothing playing
    ASSERT_TRUE(PlaySoundImage(SilentWave(100, 6000), Recorder()));
    StopSound();
    StopSound();
    EXPECT_FALSE(SoundPlaying());
    ASSERT_TRUE(WaitFor([&] { return !ends.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, std::vector<bool>{false});
}

TEST_F(SoundOut, UnplayableImageIsRefusedWithoutNotification) {
    EXPECT_FALSE(PlaySoundImage(QByteArray("RIFF"), Recorder()));
    EXPECT_FALSE(PlaySoundImageSync(QByteArray(), {}, Recorder()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ends.empty());
}

TEST_F(SoundOut, SynchronousPlayReturnsAfterItsDurationOrWhenAborted) {
    std::uint64_t start = clock.NowMs();
    EXPECT_TRUE(PlaySoundImageSync(SilentWave(11025, 5513))); // 500.05 ms
    EXPECT_EQ(clock.NowMs() - start, 501u);

    start = clock.NowMs();
    int polls = 0;
    EXPECT_FALSE(PlaySoundImageSync(SilentWave(100, 6000), [&] { return ++polls == 3; }));
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(clock.NowMs() - start, 20u); // two sleeps between three polls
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
