// The palette of a copy or a print: black and white for mode 11, else the colour scheme's grid
// colour for copies and prints. The screen's palette comes back however the output ends.
#pragma once

#include "core/palette.h"

class OutputPaletteScope {
public:
    explicit OutputPaletteScope(int mode) {
        if (mode == 11)
            SetMonochromePalette();
        else
            MeshColor = SchemeColor2;
    }
    ~OutputPaletteScope() { SetStandardPalette(); }
    OutputPaletteScope(const OutputPaletteScope&) = delete;
    OutputPaletteScope& operator=(const OutputPaletteScope&) = delete;
};
