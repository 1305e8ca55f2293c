// The sound object: only what the document reset needs; the sound module replaces this file.
#pragma once

class TSound {
public:
    // Stops any playing sound.
    void StopWave();
};

extern TSound Sound;
