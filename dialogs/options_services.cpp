/*
 * Builds the callbacks the options dialog uses to reach the undo history, the renderer, the graph
 * window and the data panel, and holds one shared set of them that can be replaced entry by entry.
 * Entries that touch MainScale or MainConsoleWindow test for null first, and then do nothing or
 * return a fallback: a visible tool bar, an empty caption or icon, white, or a fixed caption.
 */
#include "dialogs/options_services.h"

#include "coords/scale.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "datapanel/main_console.h"
#include "document/document_history.h"
#include "render/set_scales.h"

#include <QFrame>
#include <QLabel>
#include <QToolBar>

namespace {

OptionsDialogServices Defaults() {
    OptionsDialogServices s;
    s.PushUndo = [] { PushUndo(); };
    s.Redraw = [] {
        if (MainScale) SetScales(*MainScale, LImage);
    };
    s.SetArea = [](Extended Lx, Extended Ly, Extended Hx, Extended Hy) {
        if (MainScale) MainScale->SetArea(LImage, Lx, Ly, Hx, Hy, true);
    };
    s.GResize = [] { GraphAreaForm().GResize(); };
    // With no data panel window the tool bar counts as visible, so the page's tool-bar row starts
    // checked.
    s.ToolBarVisible = [] { return !MainConsoleWindow || !MainConsoleWindow->ToolBar1->isHidden(); };
    s.ShowToolBar = [](bool shown) {
        if (MainConsoleWindow) MainConsoleWindow->ShowToolBar(shown);
    };
    s.ArrangePanels = [] {
        if (MainConsoleWindow) MainConsoleWindow->ArrangePanels();
    };
    s.SetDataCanVisible = [](int kind) {
        if (MainConsoleWindow) MainConsoleWindow->SetDataCanVisible(kind);
    };
    s.PanelCaption = [](int i) {
        return MainConsoleWindow ? MainConsoleWindow->PanelLabel[i]->text() : QString();
    };
    s.PanelIcon = [](int i) {
        return MainConsoleWindow ? MainConsoleWindow->PanelImage[i]->pixmap() : QPixmap();
    };
    s.PanelColor = [](int i) {
        return MainConsoleWindow ? MainConsoleWindow->Spanel[i]->palette().color(QPalette::Window)
                                 : QColor(Qt::white);
    };
    s.PanelWindowCaption = [] {
        return MainConsoleWindow ? MainConsoleWindow->windowTitle() : QStringLiteral("データパネル");
    };
    return s;
}

} // namespace

OptionsDialogServices& OptionsDialogCalls() {
    // A function-local static, built on the first call; its lambdas read the globals only when
    // called.
    static OptionsDialogServices calls = Defaults();
    return calls;
}

void ResetOptionsDialogCalls() {
    // Assigns a fresh copy of every default, which drops any fakes installed since.
    OptionsDialogCalls() = Defaults();
}
