#include "coords/renderer_hooks.h"
#include "coords/scale_sub.h"
#include "core/graph_window_services.h"
#include "core/registry_settings.h"
#include "core/start_globals.h"

#include <algorithm>

int ConfiguredViewSize() {
    GraphWindowServices& g = GraphAreaForm();
    const int workArea = g.MonitorWorkAreaHeight();
    if (workArea < 0) return GraphWidth;
    // The window is the drawing area and its border of 8, the palette, the status bar and the
    // frame the window manager gave it (none before it is shown).
    const int available =
        workArea - g.NonClientHeight() - g.PaletteHeight() - g.StatusBarHeight() - 8;
    return std::min(GraphWidth, std::max(available, 1));
}

void ScaleSubT::Init(QChar letter1, int) {
    Identity = letter1;
    VLow = 0;
    VHigh = ConfiguredViewSize();
    const bool isX = letter1 == QChar('x');
    Extended lo = isX ? StoredXLow : StoredYLow;
    Extended hi = isX ? StoredXHigh : StoredYHigh;
    if (!IsValidAxisRange(lo, hi, VHigh)) {
        lo = -5;
        hi = 5;
    }
    SetArea(lo, hi);
    AxesVisible = true;
    ScaleVisible = true;
    ScaleGuideVisible = true;
    SvalueVisible = true;
    NUmberR = 8;
    LInterval = 1;
    Base = 1;
    Changed = true;
    Letter = QString(letter1);
    SetSletter();
    variableLetter = letter1;
}

void ScaleSubT::SetSletter() {
    const QString s = RenderHooks.MemoLetter(Letter, -2);
    QString plain;
    plain.reserve(s.size());
    for (QChar c : s)
        if (c.unicode() > 25 && c != QChar('{') && c != QChar('}')) plain.append(c);
    Sletter = plain;
}
