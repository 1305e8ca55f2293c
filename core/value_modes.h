// Mode globals that change how the value library computes.
#pragma once

#include <cstdint>

extern bool ComplexMode;      // a pair is a complex number (else a plane point)
extern std::uint8_t KakuMode; // 2: angles in degrees; 1: radians
extern std::uint8_t LogMode;  // 2: one-argument log is ln, otherwise base 10
extern std::uint8_t AreaMode; // 1: angles in [0, 2pi), otherwise (-pi, pi]
extern bool AllowSqrtN;       // with ComplexMode: Sqrt of a negative real is imaginary
