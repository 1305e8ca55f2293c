#include "core/sound.h"

#include "core/input_queries.h"
#include "platform/clock.h"
#include "platform/file_replace.h"
#include "platform/sound_out.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TSound Sound;

namespace {
void PutLe(char* p, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
} // namespace

QByteArray TRIFF_WAVE::Bytes() const {
    QByteArray b(kSize, '\0');
    char* p = b.data();
    std::memcpy(p + 0, RIFF, 4);
    PutLe(p + 4, FileSize, 4);
    std::memcpy(p + 8, WAVE, 4);
    std::memcpy(p + 12, Tag_fmt, 4);
    PutLe(p + 16, fmt_size, 4);
    PutLe(p + 20, fmt_ID, 2);
    PutLe(p + 22, Channel, 2);
    PutLe(p + 24, SampleRate, 4);
    PutLe(p + 28, ThroughPut, 4);
    PutLe(p + 32, BlockSize, 2);
    PutLe(p + 34, Bits, 2);
    std::memcpy(p + 36, Data_tag, 4);
    PutLe(p + 40, data_size, 4);
    return b;
}

TSound::TSound() : Tcount(TickCount64()), self_(std::make_shared<TSound*>(this)) {}

TSound::~TSound() = default;

void TSound::WriteHeader() {
    const QByteArray header = RIFFData.Bytes();
    if (MSW.size() < TRIFF_WAVE::kSize)
        MSW = header;
    else
        MSW.replace(0, TRIFF_WAVE::kSize, header);
}

void TSound::OpenData() {
    MSW.clear();
    MaxLevel = 0;
    RIFFData.data_size = 0;
    WriteHeader();
}

void TSound::Reset() {
    RIFFData.BlockSize = static_cast<std::uint16_t>(RIFFData.Bits / 8 * RIFFData.Channel);
    RIFFData.ThroughPut = RIFFData.SampleRate * RIFFData.BlockSize;
}

std::int16_t TSound::ConvertSample(Extended v) {
    // An undefined sample is silence; it never becomes a number.
    if (std::isnan(v)) return 0;
    MaxLevel = std::max(MaxLevel, std::fabs(v));
    return static_cast<std::int16_t>(Round(std::clamp(v, -32767.0L, 32767.0L)));
}

bool TSound::WriteAData(Extended LeftV, Extended RightV) {
    const std::uint64_t limit = std::uint64_t(RIFFData.BlockSize) * kMaxFrames;
    if (RIFFData.data_size >= limit) return false;
    // Frames beyond the counted ones (left by StopWave) are dropped, so they never play
    // again; a wave written without OpenData still gets its header.
    if (MSW.size() < TRIFF_WAVE::kSize) WriteHeader();
    MSW.truncate(TRIFF_WAVE::kSize + RIFFData.data_size);
    const std::int16_t left = ConvertSample(LeftV);
    const std::int16_t right = ConvertSample(RightV);
    char frame[4];
    PutLe(frame, static_cast<std::uint16_t>(left), 2);
    PutLe(frame + 2, static_cast<std::uint16_t>(right), 2);
    MSW.append(frame, 4);
    RIFFData.data_size += RIFFData.BlockSize;
    return true;
}

bool TSound::Play() {
    std::weak_ptr<TSound*> alive = self_;
    return PlaySoundImage(MSW, [alive](bool) {
        if (auto s = alive.lock()) (*s)->ThreadDone();
    });
}

void TSound::PlayWave(bool Sync) {
    Reset();
    RIFFData.FileSize = RIFFData.data_size + 44 - 8;
    WriteHeader();
    const std::uint64_t duration =
        RIFFData.ThroughPut == 0
            ? 0
            : static_cast<std::uint64_t>(
                  Round(static_cast<Extended>(RIFFData.data_size) / RIFFData.ThroughPut * 1000));
    Tcount = TickCount64() + duration;
    // A wave the player refuses (a rate of 0) starts nothing and so never reports an end.
    if (Play()) ++ToneRunning;
    if (!Sync) return;
    // Short sleeps, so that Esc or F1 can end a long wave early.
    for (std::uint64_t now = TickCount64(); now < Tcount; now = TickCount64()) {
        if (AbortKeyDown()) {
            StopSound();
            return;
        }
        SleepMs(static_cast<std::uint32_t>(std::min<std::uint64_t>(Tcount - now, 10)));
    }
}

void TSound::PlayRepeat() {
    Play();
}

void TSound::StopWave() {
    StopSound();
    RIFFData.data_size = 0;
}

void TSound::ThreadDone() {
    --ToneRunning;
}

bool TSound::SaveWave(const QString& filename, QString* error) const {
    TRIFF_WAVE header = RIFFData;
    header.BlockSize = static_cast<std::uint16_t>(header.Bits / 8 * header.Channel);
    header.ThroughPut = header.SampleRate * header.BlockSize;
    // Only the counted frames, as a play would sound them: frames left behind by StopWave
    // are not part of the wave.
    const qsizetype present = std::max<qsizetype>(MSW.size() - TRIFF_WAVE::kSize, 0);
    const qsizetype frames = std::min<qsizetype>(present, RIFFData.data_size);
    header.data_size = static_cast<std::uint32_t>(frames);
    header.FileSize = header.data_size + 36;

    return ReplaceFile(filename, header.Bytes() + MSW.mid(TRIFF_WAVE::kSize, frames), error);
}
