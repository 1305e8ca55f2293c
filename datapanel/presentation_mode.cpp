/*
 * Switches presentation mode and brings everything into line with it. The flag flips, the integral
 * window closes, and sizes and fonts are applied again. Both windows shift left when the wider
 * panel runs past the primary screen. Every kind of row is then shown again at the new sizes, the
 * picture is marked changed and redrawn, and the panel's position is set last.
 */
#include "datapanel/presentation_mode.h"

#include "coords/scale.h"
#include "core/layer_images.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "datapanel/main_console.h"
#include "datapanel/notes_panel.h"
#include "datapanel/object_rows.h"
#include "datapanel/param_panel.h"
#include "dialogs/dialog_globals.h"
#include "render/change_tracking.h"
#include "render/set_scales.h"

#include <QGuiApplication>
#include <QScreen>

int PresentationShift(int panelRight, int screenWidth, int graphLeft) {
    const int d = panelRight - screenWidth;
    // With panelRight 1400 and screenWidth 1280, d is 120; graphLeft 150 gives 120, while
    // graphLeft 100 gives 0, since the graph's left edge would pass the screen's.
    return d > 0 && graphLeft >= d ? d : 0;
}

void TogglePresentationMode(TMainConsole& c) {
    PresentationMode = !PresentationMode;
    if (FormIvalue) FormIvalue->close();
    ApplyPresentationSizes();
    c.ApplyPanelFontSize();

    QWidget* graph = c.GraphWindow();
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && graph) {
        const QRect panel = c.frameGeometry();
        const int d = PresentationShift(panel.x() + panel.width(), screen->geometry().width(),
                                        graph->frameGeometry().x());
        // Both windows move by the same d, so they keep their places relative to each other.
        if (d > 0) {
            graph->move(graph->pos() - QPoint(d, 0));
            c.move(c.pos() - QPoint(d, 0));
        }
    }

    if (c.Rows) {
        c.Rows->ShowUsrRows();
        c.Rows->ShowYfxRows();
        c.Rows->ShowCfnRows();
        c.Rows->ShowPntRows();
        c.Rows->ShowSegRows();
    }
    c.Params->ShowParamRows();
    c.Params->SetparameterDisp();
    SetPanel6Stat(c);
    if (MainScale) {
        MarkAllChanged();
        SetScales(*MainScale, LImage);
    }
    c.SetPosition(false);
}
