#include "render/scale_settings.h"

#include "core/start_globals.h"

// Until the settings store provides the stored view window, the coordinate system starts from
// the settings' first-start defaults.
void ReloadScaleSettings() {
    AspectFactor = 1;
}

void StoredAxisRange(QChar, Extended& Low, Extended& High) {
    Low = -5;
    High = 5;
}
