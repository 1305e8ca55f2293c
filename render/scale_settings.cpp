/*
 * Reads the stored view settings: the configured window size and each axis's default range.
 */
#include "render/scale_settings.h"

#include "core/registry_settings.h"
#include "core/start_globals.h"

void ReloadScaleSettings() {
    GraphWidthCopy = GraphWidth;
    LoadScaleOption();
}

void StoredAxisRange(QChar axis, Extended& Low, Extended& High) {
    Low = axis == QChar('x') ? StoredXLow : StoredYLow;
    High = axis == QChar('x') ? StoredXHigh : StoredYHigh;
}
