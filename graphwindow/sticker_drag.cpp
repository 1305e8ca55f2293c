/*
 * Turns pointer events on a sticker's control into two kinds of movement. One is a held press on
 * the graph that moves the record's Left and Top directly. The other is a tracked drag run by the
 * TDragTracker: it starts when the held sticker's centre leaves the view or, for a docked sticker,
 * on the press itself. Press, move and release share pressed, pressedAt and placeAtPress, and
 * pressed is 0 while no press holds. The tracker's drop calls MemoImageEndDrag, which either
 * places the sticker on the drawing area through GImageDragDrop or hands the control to the
 * sticker dock.
 */
#include "graphwindow/sticker_drag.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/graph_window_services.h"
#include "core/ui_scale.h"
#include "graphwindow/sticker_images.h"
#include "links/sticker_dock.h"
#include "script/sticker_host.h"

#include <QApplication>

#include <algorithm>

TStickerDrag::TStickerDrag(TStickerImages& images, QWidget* graphArea, QWidget* graphFrame)
    : images(images), graphArea(graphArea), graphFrame(graphFrame),
      tracker(std::make_unique<TDragTracker>()) {}

void TStickerDrag::Watch(int i) {
    TDragSource how;
    how.Threshold = QApplication::startDragDistance();
    // Over the graph the sticker's own moves decide when it becomes a drag.
    how.ArmsOnPress = [this, i] { return images.MemoList()[i]->Docked(); };
    how.Accept = [this](QWidget* target) { return FormDragOver(target); };
    how.Drop = [this, i](QWidget* target, QPoint at) { MemoImageEndDrag(i, target, at); };
    tracker->Watch(images.Control(i), std::move(how));
}

void TStickerDrag::MemoImageMouseDown(int i, Qt::MouseButton Button, QPoint at) {
    TMemoImage& image = *images.MemoList()[i];
    // Only a left press on a sticker standing on the graph starts a held move; a docked sticker is
    // left to the tracker armed in Watch.
    if (Button != Qt::LeftButton || image.Parent != TStickerParent::Graph) return;
    GraphAreaForm().NowMouseDown = true;
    pressed = i;
    pressedAt = at;
    placeAtPress = QPoint(image.Left, image.Top);
    // The held sticker is drawn opaque, and Changed stores its place and makes its control follow
    // the record.
    image.Transparent = false;
    image.Changed();
}

void TStickerDrag::MemoImageMouseMove(int i, QPoint at) {
    if (pressed != i) return;
    TMemoImage& image = *images.MemoList()[i];
    // The new place is the press place shifted by the pointer's travel, both in global positions:
    // an image at (20, 30) pressed at (100, 100) with the pointer now at (110, 95) goes to (30,
    // 25).
    const QPoint place = placeAtPress + (at - pressedAt);
    if (place != QPoint(image.Left, image.Top)) {
        image.Left = place.x();
        image.Top = place.y();
        image.Changed();
    }
    const int cx = image.Left + image.Width() / 2;
    const int cy = image.Top + image.Height() / 2;
    const ScaleSubT& x = MainScale->x;
    const ScaleSubT& y = MainScale->y;
    if (cx >= x.VLow && cx <= x.VHigh && cy >= y.VLow && cy <= y.VHigh) return;
    // Out of the view: from here on the sticker is dragged towards the notes panel.
    pressed = 0;
    GraphAreaForm().NowMouseDown = false;
    tracker->Begin(images.Control(i), at);
}

void TStickerDrag::MemoImageMouseUp(int i, Qt::MouseButton Button) {
    if (pressed != i || Button != Qt::LeftButton) return;
    pressed = 0;
    GraphAreaForm().NowMouseDown = false;
    TMemoImage& image = *images.MemoList()[i];
    image.Transparent = true;
    image.Changed();
    // A move is an arrangement: saved with the project, no undo snapshot.
    if (QPoint(image.Left, image.Top) != placeAtPress) ProjectModified = true;
}

void TStickerDrag::MemoImageEndDrag(int i, QWidget* target, QPoint at) {
    // Set before placing, so the Changed call in GImageDragDrop shows the sticker see-through
    // again.
    images.MemoList()[i]->Transparent = true;
    QWidget* control = images.Control(i);
    if (target && OverGraph(target)) {
        // The drop position is global; mapping it to the drawing area also holds when the target
        // is the frame or the area's parent.
        const QPoint p = graphArea->mapFromGlobal(at);
        GImageDragDrop(i, p.x(), p.y());
    } else if (target) {
        StickerDock().DropSticker(control, target, at);
    } else {
        // Dropped on nothing: docked as if dropped on the notes panel's corner.
        StickerDock().DropSticker(control, StickerDock().NotesPanel, QPoint(0, 0));
    }
}

void TStickerDrag::GImageDragDrop(int i, int X, int Y) {
    TMemoImage& image = *images.MemoList()[i];
    const int w = image.Width(), h = image.Height();
    const int keep = Scaled(10);
    const int areaW = graphArea->width(), areaH = graphArea->height();
    image.Parent = TStickerParent::Graph;
    // For w = 100, keep = 10 and areaW = 500, X = 600 gives 550, clamped to 490. X = 20 gives -30,
    // which stays. std::max keeps the upper bound at least the lower one, as std::clamp needs,
    // even when areaW + w < 2 * keep.
    image.Left = std::clamp(X - w / 2, keep - w, std::max(keep - w, areaW - keep));
    image.Top = std::clamp(Y - h / 2, keep - h, std::max(keep - h, areaH - keep));
    image.Changed();
    StickerHost().SetPanel6Stat();
    ProjectModified = true;
}

bool TStickerDrag::FormDragOver(const QWidget* target) const {
    return OverGraph(target) || StickerDock().AcceptsDrop(target);
}

bool TStickerDrag::OverGraph(const QWidget* target) const {
    if (!target || !graphArea) return false;
    // A child of the drawing area, such as a sticker control standing on it, counts as the graph.
    return target == graphArea || graphArea->isAncestorOf(target) ||
           target == graphArea->parentWidget() || (graphFrame && target == graphFrame);
}
