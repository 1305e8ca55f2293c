#include "core/palette.h"

void SetStandardPalette() {}

void SelectColorScheme(int) {}
