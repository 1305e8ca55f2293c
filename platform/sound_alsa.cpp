/*
 * Plays one parsed wave on the calling thread, either through an ALSA device or by letting its
 * time pass in silence. PlayOnAlsa opens the device, sets 16-bit interleaved output at the wave's
 * rate or, failing that, at a fallback rate with the samples resampled, then writes in 20 ms
 * chunks and checks `stop` between them. After the last write it waits for the queued frames to
 * drain. PlaySilently only sleeps in steps of at most 10 ms.
 */
#include "platform/clock.h"
#include "platform/sound_backend.h"

#include <alsa/asoundlib.h>

#include <mutex>

namespace {
// The latency asked of ALSA, in microseconds: 100 ms.
constexpr unsigned kLatencyUs = 100000;
// Rates tried in this order when the device refuses the wave's own rate.
constexpr std::uint32_t kFallbackRates[] = {48000, 44100};

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Closes the device on every return after a successful open; snd_pcm_drop discards queued frames,
// so a stop does not wait for the buffer to play out.
struct PcmCloser {
    snd_pcm_t* pcm;
    ~PcmCloser() {
        snd_pcm_drop(pcm);
        snd_pcm_close(pcm);
    }
};
} // namespace

AlsaResult PlayOnAlsa(const PcmWave& wave, const std::atomic<bool>& stop, const char* device) {
    // ALSA would otherwise print every failed open on machines without sound.
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd_lib_error_set_handler(QuietAlsa); });

    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device, SND_PCM_STREAM_PLAYBACK, 0) < 0) return AlsaResult::NoDevice;
    PcmCloser closer{pcm};

    std::uint32_t rate = wave.rate;
    std::vector<std::int16_t> resampled;
    const std::vector<std::int16_t>* samples = &wave.samples;
    auto accepts = [&](std::uint32_t r) {
        // The 1 allows ALSA's own software resampling, so a rate is refused only when neither the
        // device nor ALSA can take it.
        return snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                                  wave.channels, r, 1, kLatencyUs) >= 0;
    };
    if (!accepts(rate)) {
        bool ok = false;
        for (std::uint32_t r : kFallbackRates) {
            if (!accepts(r)) continue;
            resampled = ResampleLinear(wave.samples, wave.channels, wave.rate, r);
            samples = &resampled;
            rate = r;
            ok = true;
            break;
        }
        if (!ok) return AlsaResult::Refused;
    }

    // Samples are interleaved, so a frame holds one sample per channel.
    const std::size_t frames = samples->size() / wave.channels;
    // With 48000 Hz this gives 960 frames. The floor of 1 keeps the loop moving at rates below 50
    // Hz.
    const snd_pcm_uframes_t chunk = std::max<snd_pcm_uframes_t>(rate / 50, 1); // 20 ms
    std::size_t pos = 0;
    while (pos < frames && !stop.load()) {
        const snd_pcm_uframes_t n = std::min<snd_pcm_uframes_t>(chunk, frames - pos);
        snd_pcm_sframes_t written = snd_pcm_writei(pcm, samples->data() + pos * wave.channels, n);
        // After an underrun or suspend, a successful recover returns 0, so pos stays put and the
        // same chunk is written again.
        if (written < 0) written = snd_pcm_recover(pcm, static_cast<int>(written), 1);
        if (written < 0) break;
        pos += static_cast<std::size_t>(written);
    }
    // Let the buffer run out, still listening for a stop.
    while (!stop.load()) {
        snd_pcm_sframes_t delay = 0;
        // An error or an empty queue ends the wait.
        if (snd_pcm_delay(pcm, &delay) < 0 || delay <= 0) break;
        SleepMs(10);
    }
    return AlsaResult::Played;
}

void PlaySilently(const PcmWave& wave, const std::atomic<bool>& stop, std::uint64_t start) {
    const std::uint64_t duration = wave.DurationMs();
    while (!stop.load()) {
        const std::uint64_t passed = TickCount64() - start;
        // For a 25 ms wave the sleeps are 10, 10 and 5 ms.
        if (passed >= duration) break;
        SleepMs(static_cast<std::uint32_t>(std::min<std::uint64_t>(duration - passed, 10)));
    }
}
