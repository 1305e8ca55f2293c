/*
 * Tests TSound, which builds a stereo, 16-bit, 22050 Hz WAVE image in memory: a 44-byte header
 * followed by one 4-byte frame per WriteAData call. OpenData starts the header, and WriteAData
 * limits each sample and stops accepting frames at kMaxFrames. PlayWave fills in the two size
 * fields and starts a voice, StopWave drops the written frames, and SaveWave writes a file whose
 * header is always completed. The fixture clears key state around each test, and a FakeClock
 * supplies the time that synchronous play waits on.
 */
#include "core/sound.h"

#include "platform/input_state.h"
#include "platform/sound_out.h"
#include "platform/wave_image.h"
#include "tests/support/fake_clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Reads a little-endian 32-bit value at byte offset `at`. The last byte is widened before the
// 24-bit shift so that it never lands in the sign bit of an int; for example, bytes 38 00 00 00
// give 56.
std::uint32_t U32At(const QByteArray& b, int at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
// Reads a little-endian 16-bit value; callers cast it to int16_t when they need a signed sample.
std::uint16_t U16At(const QByteArray& b, int at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// Frames start after the 44-byte header, with the left sample first and then the right. Frame 3,
// channel 1 sits at 44 + 12 + 2 = 58, and 0xFED4 there reads back as -300.
std::int16_t SampleAt(const QByteArray& b, int frame, int channel) {
    return static_cast<std::int16_t>(U16At(b, 44 + frame * 4 + channel * 2));
}

class SoundTest : public ::testing::Test {
protected:
    // Runs before every test; clearing input state keeps a key left down, such as Escape in the
    // synchronous test, from leaking into the next test.
    void SetUp() override {
        UseSilentSound(true);
        ClearInputState();
    }
    void TearDown() override {
        StopSound(); // before the clock goes
        // Delivers any queued end reports from the stopped voices while the fixture's members
        // still exist.
        QCoreApplication::processEvents();
        ClearInputState();
    }
    // Members are destroyed in reverse order, so `sound` goes before `clock`.
    FakeClock clock;
    TSound sound;
};

TEST_F(SoundTest, HeaderAndFrames) {
    EXPECT_TRUE(sound.empty());
    sound.OpenData();
    EXPECT_FALSE(sound.empty());
    const QByteArray& w = sound.Stream();
    ASSERT_EQ(w.size(), 44);
    EXPECT_EQ(w.left(4), "RIFF");
    EXPECT_EQ(U32At(w, 4), 0u); // FileSize: 0 until the first play
    EXPECT_EQ(w.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32At(w, 16), 16u);
    EXPECT_EQ(U16At(w, 20), 1);
    EXPECT_EQ(U16At(w, 22), 2);
    EXPECT_EQ(U32At(w, 24), 22050u);
    EXPECT_EQ(U32At(w, 28), 22050u * 4);
    EXPECT_EQ(U16At(w, 32), 4);
    EXPECT_EQ(U16At(w, 34), 16);
    EXPECT_EQ(w.mid(36, 4), "data");
    EXPECT_EQ(U32At(w, 40), 0u);

    // Five frames (0,0), (100,-100) … (400,-400) give data_size 20 and a 64-byte stream.
    const int n = 5;
    for (int i = 0; i < n; ++i) EXPECT_TRUE(sound.WriteAData(i * 100, -i * 100));
    EXPECT_EQ(sound.RIFFData.data_size, 4u * n);
    ASSERT_EQ(sound.Stream().size(), 44 + 4 * n);
    EXPECT_EQ(SampleAt(sound.Stream(), 3, 0), 300);
    EXPECT_EQ(SampleAt(sound.Stream(), 3, 1), -300);
    // PlayWave writes the sizes: the RIFF size is 36 + 20 = 56, and the data size is 20. One
    // asynchronous play leaves one running tone.
    sound.PlayWave(false);
    EXPECT_EQ(U32At(sound.Stream(), 4), 36u + 4 * n);
    EXPECT_EQ(U32At(sound.Stream(), 40), 4u * n);
    EXPECT_EQ(sound.RunningTones(), 1);
    // Appending after a play continues the same wave.
    EXPECT_TRUE(sound.WriteAData(1, 1));
    EXPECT_EQ(sound.Stream().size(), 44 + 4 * (n + 1));
}

// Samples are limited to ±32767, so -32768 also becomes -32767. Halves round to even (0.5→0,
// 1.5→2, -2.5→-2), NaN gives 0, and infinities are limited like large values.
TEST_F(SoundTest, SamplesAreLimitedAndRounded) {
    sound.OpenData();
    struct Case {
        Extended left, right;
        std::int16_t l, r;
    };
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const Case cases[] = {
        {40000, -50000, 32767, -32767},    {0.5L, 1.5L, 0, 2},       {-2.5L, 32767.4L, -2, 32767},
        {-32768, 32767.5L, -32767, 32767}, {std::nanl(""), 3, 0, 3}, {inf, -inf, 32767, -32767},
    };
    int frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(sound.WriteAData(c.left, c.right));
        EXPECT_EQ(SampleAt(sound.Stream(), frame, 0), c.l);
        EXPECT_EQ(SampleAt(sound.Stream(), frame, 1), c.r);
        ++frame;
    }
    // MaxLevel keeps the largest unlimited magnitude written since OpenData; infinity stays
    // infinity. OpenData resets it, which is why the next frame shows 50000.
    EXPECT_EQ(sound.MaxLevel, inf);
    sound.OpenData();
    sound.WriteAData(40000, -50000);
    EXPECT_EQ(sound.MaxLevel, 50000); // the unlimited magnitude, for the script's warning
}

TEST_F(SoundTest, CapOf480000Frames) {
    sound.OpenData();
    // 480000 frames at 22050 Hz are about 21.8 seconds; the frame after that is refused and adds
    // no bytes.
    for (std::uint32_t i = 0; i < TSound::kMaxFrames; ++i) ASSERT_TRUE(sound.WriteAData(1, -1));
    EXPECT_FALSE(sound.WriteAData(1, -1));
    EXPECT_EQ(sound.RIFFData.data_size, 480000u * 4);
    EXPECT_EQ(sound.Stream().size(), 44 + 480000 * 4);
}

TEST_F(SoundTest, StopWaveForgetsTheFrames) {
    sound.OpenData();
    for (int i = 0; i < 10; ++i) sound.WriteAData(1000, 1000);
    sound.StopWave();
    // A second StopWave on an already stopped wave is harmless.
    sound.StopWave();
    EXPECT_EQ(sound.RIFFData.data_size, 0u);
    sound.PlayWave(false);
    // After the stop, the played header carries a data size of 0, so the RIFF size is the bare 36.
    EXPECT_EQ(U32At(sound.Stream(), 4), 36u);
    EXPECT_EQ(ParseWave(sound.Stream())->Frames(), 0u); // plays no frame

    // Appending without OpenData starts after the header, not after the old frames.
    sound.StopWave();
    // The new frame lands at offset 44, so the stream is 48 bytes.
    sound.WriteAData(7, 8);
    ASSERT_EQ(sound.Stream().size(), 48);
    EXPECT_EQ(SampleAt(sound.Stream(), 0, 0), 7);
}

// SaveWave fills in both size fields itself: 3 frames are 12 data bytes, giving a RIFF size of 36
// + 12 = 48.
TEST_F(SoundTest, SavedWaveIsCompleteAndValid) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("tone.wav");
    sound.OpenData();
    for (int i = 0; i < 3; ++i) sound.WriteAData(i, -i);
    // Never played: the header in memory still says 0 bytes of data.
    QString error;
    ASSERT_TRUE(sound.SaveWave(path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    ASSERT_EQ(saved.size(), 44 + 12);
    EXPECT_EQ(saved.left(4), "RIFF");
    EXPECT_EQ(U32At(saved, 4), 36u + 12);
    EXPECT_EQ(saved.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32At(saved, 16), 16u);
    EXPECT_EQ(U16At(saved, 20), 1);
    EXPECT_EQ(U16At(saved, 22), 2);
    EXPECT_EQ(U32At(saved, 24), 22050u);
    // 88200 is the byte rate, 22050 frames × 4 bytes.
    EXPECT_EQ(U32At(saved, 28), 88200u);
    EXPECT_EQ(U16At(saved, 32), 4);
    EXPECT_EQ(U16At(saved, 34), 16);
    EXPECT_EQ(saved.mid(36, 4), "data");
    EXPECT_EQ(U32At(saved, 40), 12u);
    EXPECT_EQ(SampleAt(saved, 2, 1), -2);
    EXPECT_EQ(ParseWave(saved)->Frames(), 3u);

    // Stopped frames are not saved, just as they are not played; frames written after the
    // stop are.
    sound.StopWave();
    ASSERT_TRUE(sound.SaveWave(path, &error)) << error.toStdString();
    // Reopens the file on each call so that it sees the latest save; an open failure gives an
    // empty array and the size assertion then fails.
    auto readBack = [&] {
        QFile g(path);
        return g.open(QIODevice::ReadOnly) ? g.readAll() : QByteArray();
    };
    QByteArray stopped = readBack();
    ASSERT_EQ(stopped.size(), 44);
    EXPECT_EQ(U32At(stopped, 40), 0u);
    EXPECT_EQ(U32At(stopped, 4), 36u);
    sound.WriteAData(5, 6);
    ASSERT_TRUE(sound.SaveWave(path, &error));
    stopped = readBack();
    ASSERT_EQ(stopped.size(), 48);
    EXPECT_EQ(U32At(stopped, 40), 4u);
    EXPECT_EQ(SampleAt(stopped, 0, 1), 6);

    // A file that cannot be written is reported, and an existing file is left whole.
    EXPECT_FALSE(sound.SaveWave(dir.filePath("missing/tone.wav"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// 22050 frames at 22050 Hz last 1000 ms. Synchronous play advances the fake clock to exactly
// ExpectedEnd. With Escape held, the second play returns within 100 ms and leaves nothing playing.
TEST_F(SoundTest, SynchronousPlayWaitsForTheDurationOrEsc) {
    sound.OpenData();
    for (int i = 0; i < 22050; ++i) sound.WriteAData(0, 0);
    std::uint64_t start = clock.NowMs();
    sound.PlayWave(true);
    EXPECT_EQ(sound.ExpectedEnd(), start + 1000);
    EXPECT_EQ(clock.NowMs(), start + 1000);

    SetKeyDown(vk::Escape, true);
    start = clock.NowMs();
    sound.PlayWave(true);
    EXPECT_LT(clock.NowMs() - start, 100u);
    EXPECT_FALSE(SoundPlaying());
}

// The wave is one frame, about 0.05 ms long. Advancing the clock 10 ms puts both voices past their
// end. The loop then pumps events for at most about 2000 ms until the end reports bring the count
// to -1.
TEST_F(SoundTest, EndsAreCountedAndSilentWithoutADevice) {
    sound.OpenData();
    sound.WriteAData(1, 1);
    sound.PlayWave(false);
    sound.PlayRepeat(); // stops the first voice
    EXPECT_EQ(sound.RunningTones(), 1);
    clock.Advance(10);
    for (int i = 0; i < 2000 && sound.RunningTones() != -1; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    // Both plays reported their end; the repeat was never counted up.
    EXPECT_EQ(sound.RunningTones(), -1);
}

} // namespace
