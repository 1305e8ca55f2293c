/*
 * Refreshes the display after a script step: parameters, the row text of each flagged point (the
 * flag is then cleared), values, a locus step unless msg contains a colon, scales, and a console
 * repaint.
 */
#include "notes/macro_draw.h"

#include "core/data_panel_services.h"
#include "core/layer_images.h"
#include "coords/scale.h"
#include "datapanel/store_hooks.h"
#include "notes/macro_state.h"
#include "notes/script_hooks.h"
#include "render/change_tracking.h"
#include "render/set_scales.h"

void MacroDraw(const QString& msg) {
    ScriptHooks().ShowParameter();
    for (int n = 1; n <= MaxPoints; ++n) {
        if (!PointRowMarks[n]) continue;
        StoreHooks().ShowPntRowText(n);
        PointRowMarks[n] = false;
    }
    MarkValuesChanged();
    if (!msg.trimmed().contains(u':')) MarkLocusStep();
    if (MainScale) SetScales(*MainScale, LImage);
    MainConsole().Repaint();
}
