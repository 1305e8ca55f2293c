// Sound out: plays a RIFF/WAVE image from memory, one voice at a time. Each play copies the
// samples for its own thread; a new play stops the one before. Played through ALSA, or by a
// silent backend that only lets the time pass when no device opens (or when tests force it).
#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>

// Called on the GUI thread once per play when it ends; `completed` is false when it was
// stopped (by Stop or by a newer play).
using SoundEndHandler = std::function<void(bool completed)>;

// Starts playing and returns at once; false (and no end notification) when the image is no
// playable wave. A play stops the voice before it.
bool PlaySoundImage(const QByteArray& image, SoundEndHandler onEnd = {});

// Plays and returns after the wave's duration on the clock, checking `abort` between short
// sleeps; when it returns true the sound stops and the call returns false at once.
bool PlaySoundImageSync(const QByteArray& image, const std::function<bool()>& abort = {},
                        SoundEndHandler onEnd = {});

// Stops the current voice, if any. Safe to call any number of times.
void StopSound();

// True while a voice is playing (its thread has not finished).
bool SoundPlaying();

// Makes every later play silent (tests); false lets the next play try the device again.
void UseSilentSound(bool silent);
// True once a play fell back to the silent backend because no device opened.
bool SoundDeviceMissing();
