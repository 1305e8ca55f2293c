/*
 * Keeps one process-wide player that runs each wave on a thread of its own. Play first stops and
 * joins the previous worker, then hands the new one its wave and shared stop and finished flags.
 * The worker tries ALSA unless silence is forced or a device was found missing, and falls back to
 * the silent backend otherwise. The end notification is queued to a QObject owned by the player,
 * so it runs on that object's thread.
 */
#include "platform/sound_out.h"

#include "platform/clock.h"
#include "platform/sound_backend.h"

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// forcedSilent is set through UseSilentSound. deviceMissing is set by a worker whose device failed
// to open and stays set until UseSilentSound(false), so later plays skip ALSA.
std::atomic<bool> forcedSilent{false};
std::atomic<bool> deviceMissing{false};

// One voice: its thread and the flag that stops it.
struct Voice {
    std::thread thread;
    // Both flags are shared with the worker. finished stays true after the thread ends, until the
    // next Play replaces it.
    std::shared_ptr<std::atomic<bool>> stop;
    std::shared_ptr<std::atomic<bool>> finished;
};

class Player {
public:
    // Stops before the context goes, so a worker never posts to a deleted object.
    ~Player() { Stop(); }

    void Play(PcmWave wave, SoundEndHandler onEnd) {
        // Assigning to a still joinable std::thread would call std::terminate, so the old worker
        // is joined first.
        Stop();
        voice_.stop = std::make_shared<std::atomic<bool>>(false);
        voice_.finished = std::make_shared<std::atomic<bool>>(false);
        // The start time is taken here so that a silent play counts its duration from the call.
        voice_.thread = std::thread(Run, std::move(wave), TickCount64(), voice_.stop,
                                    voice_.finished, context_.get(), std::move(onEnd));
    }

    void Stop() {
        // With no thread, or one already joined, there is nothing to stop, so repeated calls do
        // nothing.
        if (!voice_.thread.joinable()) return;
        voice_.stop->store(true);
        voice_.thread.join();
    }

    // False before any play, when finished is null.
    bool Playing() const { return voice_.finished && !voice_.finished->load(); }

private:
    // The worker owns its copy of the samples; nothing else is shared with it but the flags.
    static void Run(PcmWave wave, std::uint64_t start, std::shared_ptr<std::atomic<bool>> stop,
                    std::shared_ptr<std::atomic<bool>> finished, QObject* context,
                    SoundEndHandler onEnd) {
        bool silent = forcedSilent.load() || deviceMissing.load();
        if (!silent) {
            const AlsaResult r = PlayOnAlsa(wave, *stop);
            if (r == AlsaResult::NoDevice) deviceMissing.store(true);
            silent = r != AlsaResult::Played;
        }
        if (silent) PlaySilently(wave, *stop, start);
        // completed is read before finished is set, so a stop arriving after this point does not
        // change the result.
        const bool completed = !stop->load();
        finished->store(true);
        if (onEnd)
            QMetaObject::invokeMethod(
                context, [onEnd = std::move(onEnd), completed] { onEnd(completed); },
                Qt::QueuedConnection);
    }

    // Lives on the GUI thread (the player is first used there): end notifications run there.
    std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
    Voice voice_;
};

Player& ThePlayer() {
    static Player player;
    return player;
}

} // namespace

bool PlaySoundImage(const QByteArray& image, SoundEndHandler onEnd) {
    std::optional<PcmWave> wave = ParseWave(image);
    if (!wave) return false;
    ThePlayer().Play(std::move(*wave), std::move(onEnd));
    return true;
}

bool PlaySoundImageSync(const QByteArray& image, const std::function<bool()>& abort,
                        SoundEndHandler onEnd) {
    std::optional<PcmWave> wave = ParseWave(image);
    if (!wave) return false;
    // The deadline runs on the clock from before the play starts. The worker is not joined here:
    // when the deadline passes, the call returns while the thread ends on its own.
    const std::uint64_t deadline = TickCount64() + wave->DurationMs();
    ThePlayer().Play(std::move(*wave), std::move(onEnd));
    for (std::uint64_t now = TickCount64(); now < deadline; now = TickCount64()) {
        if (abort && abort()) {
            StopSound();
            return false;
        }
        SleepMs(static_cast<std::uint32_t>(std::min<std::uint64_t>(deadline - now, 10)));
    }
    return true;
}

void StopSound() {
    ThePlayer().Stop();
}

bool SoundPlaying() {
    return ThePlayer().Playing();
}

void UseSilentSound(bool silent) {
    forcedSilent.store(silent);
    // Clearing forced silence also forgets a missing device, so the next play tries ALSA again.
    if (!silent) deviceMissing.store(false);
}

bool SoundDeviceMissing() {
    return deviceMissing.load();
}
