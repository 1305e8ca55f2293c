// The script commands that make sound: a formula sampled over a time range into the one wave
// buffer and played, appended or kept, and the sample rate.
#pragma once

#include "core/formula_records.h"

// Play (play, not sync), PlaySync (play and sync) and PlayAfter (neither): samples f at the
// times t0, t0 + 1/rate, ... below t1, the variable p (15 the sub's x, 1..14 a parameter)
// taking each time, into the wave buffer, which PlayAfter keeps open for the next synthesis.
// An undefined or reversed time range does nothing. Esc stops sampling, plays nothing and stops
// the chain; so does Esc during PlaySync's wait.
void MacroPlay(int p, const TTarvikfunction& t0, const TTarvikfunction& t1,
               const TTarvikfunction& f, bool sync, bool play);
// Play without arguments: the buffer played as it stands.
void MacroPlayBuffer();
// SetSampleRate(r): 200..200000 Hz to the nearest integer; an empty formula gives 22050.
void MacroSetSampleRate(const TTarvikfunction& rate);
