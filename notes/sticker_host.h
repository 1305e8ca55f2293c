// Where the stickers are shown: the graph window registers its sticker images, the data panel
// its notes panel and the two things the sticker routines ask of it. Every entry starts
// harmless: no images, no panel.
#pragma once

#include "notes/sticker_image.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

struct TStickerHost {
    // The graph window's sticker images while it exists; null entries otherwise.
    TMemoImageList Images{};
    // The controls that show them, wherever they are hosted; null entries otherwise.
    BoundedArray<QPointer<QWidget>, 1, 11> Controls{};
    // The data panel's notes panel, which holds the docked stickers.
    QPointer<QWidget> NotesPanel;
    // Parameter stepping is drawing (auto-repeat or a parameter gesture): stickers are drawn
    // with the extent of their last rendering instead of being measured again.
    std::function<bool()> NowParamDraw = [] { return false; };
    // Lays out the notes panel: the docked stickers under its caption, then the script buttons,
    // and the panel's height after them.
    std::function<void()> SetPanel6Stat = [] {};
    // A sticker dragged over the data panel: whether the control under the pointer takes it,
    // and its drop there (the sticker is docked; target null or the notes panel docks it
    // without moving a panel). Without a data panel nothing takes it and a drop docks the
    // sticker in its record only.
    std::function<bool(const QWidget* target)> AcceptsDrop = [](const QWidget*) { return false; };
    std::function<void(QWidget* sticker, QWidget* target, QPoint at)> DropSticker = DockInRecord;

    static void DockInRecord(QWidget* sticker, QWidget* target, QPoint at);
};

TStickerHost& StickerHost();

// The slot (1..11) of the sticker that control `w` shows; 0 when it shows none.
int StickerSlotOf(const QWidget* w);
