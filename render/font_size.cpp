/*
 * Applies the presentation mode to the label size and axis width, then flags the scale as changed
 * for the next redraw.
 */
#include "render/font_size.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/start_globals.h"
#include "render/change_tracking.h"

#include <algorithm>

int OptionSampleTextSize = 10;

void SetFontSize(ScaleT& S) {
    const int size = PresentationMode ? 2 * FontSize : FontSize;
    OptionSampleTextSize = PresentationMode ? 20 : 10;
    // LabelFontSize is one byte, so a doubled FontSize of 150, which gives 300, is held at 255.
    LabelFontSize = static_cast<std::uint8_t>(std::clamp(size, 0, 255));
    S.SetAxiswidth(PresentationMode ? 2 : 1);
    MarkScaleChanged();
}
