/*
 * Creates the eleven sticker records and one control per record. Each record's Changed callback
 * stores the sticker's place and then makes its control follow the record, so other code moves or
 * shows a sticker only through its record. The constructor also publishes the record list to the
 * sticker host and the dock's control table. It installs the callbacks through which the notes
 * services, document notices and project hooks refresh, draw, reload and hide the stickers, and
 * the destructor puts these back. Each control passes its pointer events to the owner's
 * TStickerDrag and opens the owner's context menu.
 */
#include "graphwindow/sticker_images.h"

#include "core/document_notice.h"
#include "core/notes_services.h"
#include "graphwindow/sticker_drag.h"
#include "graphwindow/sticker_menu.h"
#include "links/project_hooks.h"
#include "links/row_editors.h"
#include "links/sticker_dock.h"
#include "script/sticker_host.h"
#include "script/sticker_layout.h"
#include "script/sticker_places.h"
#include "script/sticker_render.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// The picture with every pixel of the ground colour made see-through.
QImage SeeThrough(const QImage& picture) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb ground = ColorToRgb32(StickerGroundColor);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] | 0xFF000000u) == ground) row[x] = 0;
    }
    return out;
}

} // namespace

TStickerImage::TStickerImage(TMemoImage& image, QWidget* graphArea, TStickerImages& owner, int slot)
    : QWidget(graphArea), image(image), owner(owner), slot(slot), graphArea(graphArea) {
    // Not the drawing area's cross: the sticker is a thing to pick up.
    setCursor(Qt::ArrowCursor);
    // The control stays hidden until the first Changed call on its record makes Follow show it.
    hide();
}

void TStickerImage::Follow() {
    QWidget* host = nullptr;
    if (image.Parent == TStickerParent::Graph) host = graphArea;
    // While no notes panel exists, a docked sticker has no host and is hidden.
    if (image.Parent == TStickerParent::Docked) host = StickerDock().NotesPanel;
    if (!host || !image.Visible) {
        hide();
        return;
    }
    // Reparenting moves the control between the drawing area and the notes panel; Qt hides a
    // widget on setParent, which the show below undoes.
    if (parentWidget() != host) setParent(host);
    // The picture is rebuilt on every follow, so a change of Transparent or of the picture is seen
    // at once.
    shown = image.Transparent ? SeeThrough(image.Picture.Image()) : image.Picture.Image();
    setGeometry(image.Left, image.Top, image.Width(), image.Height());
    show();
    raise();
    update();
}

void TStickerImage::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // Only the rectangle being repainted is copied from the cached picture.
    p.drawImage(e->rect(), shown, e->rect());
}

// The sticker takes every button: nothing reaches the drawing area beneath it.
void TStickerImage::mousePressEvent(QMouseEvent* e) {
    owner.Drag().MemoImageMouseDown(slot, e->button(), e->globalPosition().toPoint());
    e->accept();
}

void TStickerImage::mouseMoveEvent(QMouseEvent* e) {
    owner.Drag().MemoImageMouseMove(slot, e->globalPosition().toPoint());
    e->accept();
}

void TStickerImage::mouseReleaseEvent(QMouseEvent* e) {
    owner.Drag().MemoImageMouseUp(slot, e->button());
    e->accept();
}

void TStickerImage::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) owner.MemoImageDblClick();
    e->accept();
}

void TStickerImage::contextMenuEvent(QContextMenuEvent* e) {
    owner.PopupMenuMemo().popup(e->globalPos());
    e->accept();
}

TStickerImages::TStickerImages(QWidget* graphArea, QWidget* graphFrame)
    : drag(std::make_unique<TStickerDrag>(*this, graphArea, graphFrame)),
      menu(new TStickerMenu(*this, graphArea)) {
    // Slots run from 1, matching the 1-based record and control arrays.
    for (int i = 1; i <= list.High(); ++i) {
        TMemoImage& image = images[i];
        image.Left = 5;
        image.Top = 5;
        controls[i] = new TStickerImage(image, graphArea, *this, i);
        // The dock's table lets StickerSlotOf map a control back to its slot.
        StickerDock().Controls[i] = controls[i].data();
        image.Changed = [this, i] {
            StoreStickerPlace(i, images[i]);
            // The QPointer check skips Follow once the control is gone.
            if (controls[i]) controls[i]->Follow();
        };
        list[i] = &image;
        drag->Watch(i);
    }
    StickerHost().Images = list;
    // The callbacks capture a copy of the pointer list rather than this.
    const TMemoImageList stickers = list;
    NotesServices& n = Notes();
    n.RefreshStickers = [stickers](bool Force) { RefreshStickers(stickers, Force); };
    n.DrawStickersTo = [stickers](TCanvas& Canvas) { DrawStickersTo(stickers, Canvas); };
    // The script module, registered before any window, has compiled the read notes' scripts
    // by the time they are cut into stickers here.
    observer = std::make_unique<TDocumentObserver>([stickers](const TDocumentNotice& notice) {
        if (notice.change != TDocumentChange::NotesRead) return;
        ReloadStickers(stickers);
    });
    ProjectHooks().HideStickers = [stickers] { HideStickers(stickers); };
}

TStickerImages::~TStickerImages() {
    for (int i = 1; i <= list.High(); ++i) {
        // Changed is emptied first, so no later change to a record stores a place or reaches a
        // control being deleted.
        images[i].Changed = [] {};
        // Deleted explicitly because a docked control is parented to the notes panel, not the
        // drawing area.
        delete controls[i].data();
    }
    delete menu.data();
    // The host's list is cleared only if it is still this instance's list.
    if (StickerHost().Images == list) StickerHost().Images = TMemoImageList{};
    const NotesServices none;
    NotesServices& n = Notes();
    n.RefreshStickers = none.RefreshStickers;
    n.DrawStickersTo = none.DrawStickersTo;
    ProjectHooks().HideStickers = TProjectHooks{}.HideStickers;
}

TStickerMenu& TStickerImages::PopupMenuMemo() {
    return *menu;
}

bool TStickerImages::isMemoList(const QObject* w) const {
    if (!w) return false;
    for (const QPointer<TStickerImage>& c : controls)
        if (c == w) return true;
    return false;
}

void TStickerImages::MemoListHide() {
    for (int i = 1; i <= list.High(); ++i) {
        images[i].Visible = false;
        images[i].Changed();
    }
    StickerHost().SetPanel6Stat();
}

void TStickerImages::MemoImageDblClick() {
    RowEditors().ShowDocForm();
}
