// Sound synthesis: a script hands over left and right sample values, which are collected as a
// 16-bit stereo PCM wave in memory (a 44-byte RIFF/WAVE header, then the frames), played by
// the platform's sound out on its own copy of the bytes, stopped, and saved as a WAV file.
#pragma once

#include "core/numeric.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

// The wave header, field by field, as it stands in the first 44 bytes of the wave.
struct TRIFF_WAVE {
    char RIFF[4] = {'R', 'I', 'F', 'F'};
    std::uint32_t FileSize = 0; // data_size + 36, set by PlayWave
    char WAVE[4] = {'W', 'A', 'V', 'E'};
    char Tag_fmt[4] = {'f', 'm', 't', ' '};
    std::uint32_t fmt_size = 16;
    std::uint16_t fmt_ID = 1; // PCM
    std::uint16_t Channel = 2;
    std::uint32_t SampleRate = 22050;
    std::uint32_t ThroughPut = 22050 * 4; // bytes per second
    std::uint16_t BlockSize = 4;          // bytes per frame
    std::uint16_t Bits = 16;
    char Data_tag[4] = {'d', 'a', 't', 'a'};
    std::uint32_t data_size = 0; // sample bytes written since the wave was opened

    static constexpr int kSize = 44;
    QByteArray Bytes() const; // little-endian, exactly as written to the wave
};

class TSound {
public:
    static constexpr std::uint32_t kMaxFrames = 480000;

    TSound();
    virtual ~TSound();
    TSound(const TSound&) = delete;
    TSound& operator=(const TSound&) = delete;

    // Starts a new wave: the stream holds just the header; MaxLevel and data_size are 0.
    void OpenData();
    // Appends one frame; false, and nothing written, when the wave holds kMaxFrames frames.
    bool WriteAData(Extended LeftV, Extended RightV);
    // BlockSize and ThroughPut from Bits, Channel and SampleRate.
    void Reset();
    // Completes the header and plays a copy of the wave. With Sync it returns after the
    // wave's duration, or early (stopping the sound) while Esc or F1 is held.
    void PlayWave(bool Sync);
    // Plays the current bytes once more.
    void PlayRepeat();
    // Stops any sound and sets data_size to 0: the frames written so far no longer count.
    void StopWave();
    // End notification of every play started here (on the GUI thread).
    void ThreadDone();
    // No wave has been opened since start-up.
    bool empty() const { return MSW.isEmpty(); }
    // Writes the wave as PlayWave would play it (the counted frames, after a completed header)
    // to the file, replacing it only when the whole file was written. False, with a message
    // in *error, when the file could not be written.
    bool SaveWave(const QString& filename, QString* error = nullptr) const;

    TRIFF_WAVE RIFFData;
    Extended MaxLevel = 0; // largest |sample| passed to WriteAData, before limiting

    const QByteArray& Stream() const { return MSW; }
    std::uint64_t ExpectedEnd() const { return Tcount; }
    int RunningTones() const { return ToneRunning; }

private:
    std::int16_t ConvertSample(Extended v);
    void WriteHeader();
    bool Play();

    int ToneRunning = 0;
    std::uint64_t Tcount = 0; // clock (ms) at which the wave last started is expected to end
    QByteArray MSW;
    // Lets a late end notification know whether this object still exists.
    std::shared_ptr<TSound*> self_;
};

// The one sound object; it lives as long as the program.
extern TSound Sound;
