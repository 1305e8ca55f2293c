// The backends of sound out. Each plays one wave on the calling (worker) thread and returns
// when it ended or `stop` became true.
#pragma once

#include "platform/wave_image.h"

#include <atomic>

enum class AlsaResult { Played, NoDevice, Refused };

// Opens the ALSA device for this play. When the device refuses the wave's rate it plays the
// wave resampled to a rate it takes.
AlsaResult PlayOnAlsa(const PcmWave& wave, const std::atomic<bool>& stop,
                      const char* device = "default");

// Lets the wave's duration pass on the clock, counted from `startMs`, in short steps.
void PlaySilently(const PcmWave& wave, const std::atomic<bool>& stop, std::uint64_t startMs);
