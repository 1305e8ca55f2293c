// The graph window's answers to its tool palette: the sheet the user chose, the tool locking
// around the picking modes and the self-hiding palette.
#include "core/registry_settings.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/graph_window_layout.h"
#include "graphwindow/tool_palette.h"

#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

// Choosing any sheet other than the one holding panelTool returns the window to Normal mode.
void TToolPalette::PageControlChange() {
    if (PageControl->currentWidget() != panelTool->parentWidget())
        form->SetMode(TGraphMode::Normal);
}

void TToolPalette::LockTools() {
    // All three tab sheets are hidden and AreaSheet is shown, so only the drawing controls stay
    // reachable while a point is being picked.
    for (QWidget* sheet : {TabSheet2, TabSheet3, TabSheet1})
        PageControl->setTabVisible(PageControl->indexOf(sheet), false);
    PageControl->setCurrentWidget(AreaSheet);
    sbtnzoom->setEnabled(false);
    btnOption->setEnabled(false);
    TPointerBinding& pointer = form->Pointer();
    pointer.GPaintPopupOn = false;
    // A click places; the release alone does nothing.
    pointer.GPaintHandlers.MouseUp = nullptr;
    pointer.GPaintOnClick = pointer.PointerSets.Click;
}

void TToolPalette::UnlockTools() {
    form->setEnabled(true);
    // The scale panel sits on AreaSheet only while the sheets are merged, and then TabSheet1 and
    // TabSheet2 stay hidden.
    const bool merged = panelscale->parentWidget() == AreaSheet;
    if (!merged) {
        PageControl->setTabVisible(PageControl->indexOf(TabSheet1), true);
        PageControl->setTabVisible(PageControl->indexOf(TabSheet2), true);
    }
    PageControl->setTabVisible(PageControl->indexOf(TabSheet3), true);
    PageControl->setEnabled(true);
    sbtnzoom->setEnabled(true);
    btnOption->setEnabled(true);
    TPointerBinding& pointer = form->Pointer();
    pointer.GPaintPopupOn = true;
    pointer.GPaintOnClick = nullptr;
    // Re-binds the pointer handlers for the current mode after the lock cleared MouseUp.
    form->SetMouseIvent(form->CurrentMode());
}

// In the Normal and Zoom sets any move hides a shown palette, and a hidden one returns within 10
// (Zoom: 3) pixels of the top. In FreePen it hides from 10 above the colour panel's height, for
// example from y 30 at height 40.
void TToolPalette::AutoHidePalette(TPointerSet set, int y) {
    if (!ControlPalette) return;
    const bool visible = !PageControl->isHidden();
    bool show = false;
    bool hide = false;
    switch (set) {
    case TPointerSet::Normal:
        hide = visible;
        show = !visible && y < 10;
        break;
    case TPointerSet::Zoom:
        hide = visible;
        show = !visible && y < 3;
        break;
    case TPointerSet::FreePen:
        show = !visible && y < 10;
        hide = visible && y >= form->Links().Calls.FreePenColorPanelHeight() - 10;
        break;
    }
    if (!show && !hide) return;
    // Only the Normal set grows or shrinks the window around the palette.
    form->Layout().PaletteShown(show, set == TPointerSet::Normal);
}
