#include "core/sound.h"

TSound Sound;

void TSound::StopWave() {}
