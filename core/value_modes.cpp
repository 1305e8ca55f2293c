#include "core/value_modes.h"

// The reset values of the document options.
bool ComplexMode = false;
std::uint8_t KakuMode = 1;
std::uint8_t LogMode = 2;
std::uint8_t AreaMode = 1;
bool AllowSqrtN = true;
