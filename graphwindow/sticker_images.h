// The graph window's eleven sticker images: each record is shown by a control over the drawing
// area, or docked in the data panel's notes panel, that follows the record after every change.
#pragma once

#include "core/bounded_array.h"
#include "notes/sticker_image.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class TStickerImage final : public QWidget {
public:
    TStickerImage(TMemoImage& image, QWidget* graphArea);

    // Host, place, size, visibility and picture as the record has them. An image without a
    // host, or docked while no notes panel exists, is hidden.
    void Follow();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TMemoImage& image;
    QPointer<QWidget> graphArea;
    QImage shown; // the picture, its ground colour see-through when the image is transparent
};

class TStickerImages {
public:
    // Creates the eleven records and their controls over graphArea (CreateMemoLIst), each at
    // (5, 5) and hidden, and makes them the stickers the program draws, refreshes and reloads.
    explicit TStickerImages(QWidget* graphArea);
    // The controls go too, wherever they are docked; the sticker services fall back to
    // doing nothing.
    ~TStickerImages();
    TStickerImages(const TStickerImages&) = delete;
    TStickerImages& operator=(const TStickerImages&) = delete;

    TMemoImageList MemoList() const { return list; }
    TStickerImage* Control(int i) const { return controls[i]; }

private:
    BoundedArray<TMemoImage, 1, 11> images;
    BoundedArray<QPointer<TStickerImage>, 1, 11> controls;
    TMemoImageList list{};
};
