// The graph window's eleven sticker images: each record is shown by a control over the drawing
// area, or docked in the data panel's notes panel, that follows the record after every change.
#pragma once

#include "core/bounded_array.h"
#include "script/sticker_image.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class TDocumentObserver;
class TStickerDrag;
class TStickerImages;
class TStickerMenu;

class TStickerImage final : public QWidget {
public:
    // Image `slot` of `owner`, whose handlers its pointer events reach.
    TStickerImage(TMemoImage& image, QWidget* graphArea, TStickerImages& owner, int slot);

    // Host, place, size, visibility and picture as the record has them. An image without a
    // host, or docked while no notes panel exists, is hidden.
    void Follow();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    TMemoImage& image;
    TStickerImages& owner;
    int slot;
    QPointer<QWidget> graphArea;
    QImage shown; // the picture, its ground colour see-through when the image is transparent
};

class TStickerImages {
public:
    // Creates the eleven records and their controls over graphArea (CreateMemoLIst), each at
    // (5, 5) and hidden, with their pointer handlers and context menu, and makes them the
    // stickers the program draws, refreshes and reloads. A drag dropped on graphFrame, the
    // frame around the drawing area, lands on the drawing area.
    explicit TStickerImages(QWidget* graphArea, QWidget* graphFrame = nullptr);
    // The controls go too, wherever they are docked; the sticker services fall back to
    // doing nothing.
    ~TStickerImages();
    TStickerImages(const TStickerImages&) = delete;
    TStickerImages& operator=(const TStickerImages&) = delete;

    TMemoImageList MemoList() const { return list; }
    TStickerImage* Control(int i) const { return controls[i]; }
    // Whether w is one of the eleven sticker controls.
    bool isMemoList(const QObject* w) const;
    // Hides the eleven images and lays out the notes panel.
    void MemoListHide();
    // Opens the note window.
    void MemoImageDblClick();

    TStickerDrag& Drag() { return *drag; }
    TStickerMenu& PopupMenuMemo();

private:
    BoundedArray<TMemoImage, 1, 11> images;
    BoundedArray<QPointer<TStickerImage>, 1, 11> controls;
    TMemoImageList list{};
    std::unique_ptr<TStickerDrag> drag;
    QPointer<TStickerMenu> menu;
    std::unique_ptr<TDocumentObserver> observer;
};
