// What the options dialog's OK calls outside the option globals: the undo snapshot, the graph's
// redraw and view, and the data panel's arrangement. The defaults reach the renderer, the graph
// window and the data panel; tests put recording fakes in.
#pragma once

#include "core/numeric.h"

#include <QColor>
#include <QPixmap>
#include <QString>

#include <functional>

struct OptionsDialogServices {
    std::function<void()> PushUndo;
    // The one redraw (SetScales of MainScale).
    std::function<void()> Redraw;
    // A new view window, drawn.
    std::function<void(Extended Lx, Extended Ly, Extended Hx, Extended Hy)> SetArea;
    // The graph window takes MainScale's new pixel size.
    std::function<void()> GResize;

    // The data panel: its tool bar, the stacking of its kind panels after PanelState changed,
    // and showing the hidden rows of one kind again.
    std::function<bool()> ToolBarVisible;
    std::function<void(bool)> ShowToolBar;
    std::function<void()> ArrangePanels;
    std::function<void(int)> SetDataCanVisible;
    // How kind panel i (1..8) looks: caption, icon and colour.
    std::function<QString(int)> PanelCaption;
    std::function<QPixmap(int)> PanelIcon;
    std::function<QColor(int)> PanelColor;
    // The data panel window's caption, the title of its page.
    std::function<QString()> PanelWindowCaption;
};

OptionsDialogServices& OptionsDialogCalls();
// Every entry back to its default.
void ResetOptionsDialogCalls();
