// Drag and drop inside the data panel: rows reordered within their kind, kind panels moved in the
// stack, sticker images docked in the notes panel.
#include "core/document_options.h"
#include "datapanel/main_console.h"
#include "datapanel/notes_panel.h"
#include "datapanel/object_rows.h"
#include "datapanel/param_panel.h"
#include "datapanel/row_image.h"
#include "document/panel_state.h"
#include "document/row_order.h"
#include "links/sticker_dock.h"
#include "platform/drag_tracker.h"
#include "script/sticker_host.h"
#include "script/sticker_places.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <optional>

namespace {

constexpr int MemPanel = 7;
constexpr int RowThreshold = 8;    // |dx| + |dy| for a row image
constexpr int ValueThreshold = 11; // vertically, for a parameter's value edit

struct TRowRef {
    TRowKind kind;
    int slot;
};

template <class List>
std::optional<int> SlotIn(List& list, const QWidget* w) {
    for (int n = list.Low(); n <= list.High(); ++n)
        if (list[n].YImage == w) return n;
    return std::nullopt;
}

// The row whose image (or, for a parameter, value edit) w is.
std::optional<TRowRef> RowOf(const QWidget* w, TObjectRows& rows, TParamPanel& params) {
    if (const auto n = SlotIn(rows.YfxList, w)) return TRowRef{TRowKind::Yfx, *n};
    if (const auto n = SlotIn(rows.CfnLIst, w)) return TRowRef{TRowKind::Cfn, *n};
    if (const auto n = SlotIn(rows.PntLIst, w)) return TRowRef{TRowKind::Point, *n};
    if (const auto n = SlotIn(rows.UsrList, w)) return TRowRef{TRowKind::Usr, *n};
    if (const auto n = SlotIn(rows.SegList, w)) return TRowRef{TRowKind::Seg, *n};
    for (int i = 1; i <= 14; ++i)
        if (params.PrmList[i]->Ebox == w) return TRowRef{TRowKind::Param, i};
    return std::nullopt;
}

// Moves row `moved` to the place of row `target` and shows the rows of that kind again; false
// for a kind without an order (connected figures) or a row dropped on itself.
bool MoveRow(TRowRef moved, int target, TObjectRows& rows, TParamPanel& params) {
    if (moved.slot == target) return false;
    switch (moved.kind) {
    case TRowKind::Yfx:
        MoveInOrder(PanelState.YfxRows, moved.slot, target);
        rows.ShowYfxRows();
        return true;
    case TRowKind::Cfn:
        MoveInOrder(PanelState.CfnRows, moved.slot, target);
        rows.ShowCfnRows();
        return true;
    case TRowKind::Point:
        MoveInOrder(PanelState.PointRows, moved.slot, target);
        rows.SetPntRowColors();
        return true;
    case TRowKind::Usr:
        MoveInOrder(PanelState.UserRows, moved.slot, target);
        rows.ShowUsrRows();
        return true;
    case TRowKind::Param:
        MoveInOrder(PanelState.ParamRows, moved.slot, target);
        params.ShowParamRows();
        return true;
    case TRowKind::Seg: return false;
    }
    return false;
}

} // namespace

void TMainConsole::WatchDrags() {
    PanelDrag = new TDragTracker(this);
    const auto rule = [this](int threshold, TDragSource::Measure by, QWidget* source) {
        TDragSource how;
        how.Threshold = threshold;
        how.By = by;
        how.Accept = [this](QWidget* target) { return AcceptsDrop(target); };
        how.Drop = [this, source](QWidget* target, QPoint at) {
            ScrollBox1DragDrop(source, target, at);
        };
        return how;
    };
    const auto watchImages = [&](auto& list) {
        for (int n = list.Low(); n <= list.High(); ++n)
            PanelDrag->Watch(list[n].YImage, rule(RowThreshold, TDragSource::Measure::Sum,
                                                  list[n].YImage));
    };
    watchImages(Rows->YfxList);
    watchImages(Rows->CfnLIst);
    watchImages(Rows->PntLIst);
    watchImages(Rows->UsrList);
    watchImages(Rows->SegList);
    for (int i = 1; i <= 14; ++i) {
        QLineEdit* edit = Params->PrmList[i]->Ebox;
        PanelDrag->Watch(edit, rule(ValueThreshold, TDragSource::Measure::Vertical, edit));
    }
}

bool TMainConsole::AcceptsDrop(const QWidget* target) const {
    if (!target || target == this) return false;
    if (StickerSlotOf(target) > 0) return true;
    if (target == ScrollContent || target == ScrollBox1->viewport()) return true;
    const QWidget* parent = target->parentWidget();
    return parent && (parent == ScrollContent || parent->parentWidget() == ScrollContent);
}

int TMainConsole::PanelOf(const QWidget* w) const {
    for (; w; w = w->parentWidget())
        for (int i = 1; i <= KindPanels; ++i)
            if (Spanel[i] == w) return i;
    return 0;
}

void TMainConsole::ScrollBox1DragDrop(QWidget* source, QWidget* target, QPoint) {
    if (const int slot = StickerSlotOf(source)) {
        if (TMemoImage* image = StickerHost().Images[slot]) DockSticker(slot, *image);
        SetPanel6Stat(*this);
        ScrollBox1->horizontalScrollBar()->setValue(0);
        ProjectModified = true;
        MovePanel(MemPanel, target);
        return;
    }
    if (!target) return;
    const std::optional<TRowRef> moved = RowOf(source, *Rows, *Params);
    const std::optional<TRowRef> onto = RowOf(target, *Rows, *Params);
    if (moved && onto && moved->kind == onto->kind) {
        if (MoveRow(*moved, onto->slot, *Rows, *Params)) ProjectModified = true;
        return;
    }
    MovePanel(PanelOf(source), target);
}

// The panel keys become the panels' tops, so that the dropped panel can take a place between
// two of them; a drop on the empty area puts it last.
void TMainConsole::MovePanel(int moved, const QWidget* target) {
    if (moved == 0 || !target || !AcceptsDrop(target)) return;
    const int onto = PanelOf(target);
    const bool emptyArea = target == ScrollContent || target == ScrollBox1->viewport();
    if (onto == moved || (onto == 0 && !emptyArea)) return;
    for (int i = 1; i <= KindPanels; ++i)
        if (PanelState.SpanelVisible[i]) PanelState.SpanelTop[i] = Spanel[i]->y();
    if (emptyArea) {
        PanelState.SpanelTop[moved] = PanelState.SpanelTop[MemPanel] + 10000;
    } else {
        const QFrame* t = Spanel[onto];
        PanelState.SpanelTop[moved] =
            DroppedPanelKey(t->y(), t->height(), t->y() > Spanel[moved]->y());
    }
    ArrangePanels();
    ProjectModified = true;
}
