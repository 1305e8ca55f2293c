// Palettes and colour schemes: only what the document reset needs; the palette module replaces
// this file.
#pragma once

// Monochrome output off and the standard colours in effect.
void SetStandardPalette();
// Takes the colours of colour scheme i (0 or 1).
void SelectColorScheme(int i);
