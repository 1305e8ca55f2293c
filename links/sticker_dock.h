// The sticker controls between the graph window, which shows them, and the data panel, whose
// notes panel holds the docked ones: the graph window registers its controls, the data panel its
// notes panel and whether and how it takes a dropped sticker. Every entry starts harmless: no
// controls, no panel.
#pragma once

#include "core/bounded_array.h"

#include <QPoint>
#include <QPointer>

#include <functional>

class QWidget;

struct TStickerDock {
    // The controls that show the sticker images, wherever they are hosted; null entries
    // otherwise.
    BoundedArray<QPointer<QWidget>, 1, 11> Controls{};
    // The data panel's notes panel, which holds the docked stickers.
    QPointer<QWidget> NotesPanel;
    // A sticker dragged over the data panel: whether the control under the pointer takes it,
    // and its drop there (the sticker is docked; target null or the notes panel docks it
    // without moving a panel). Without a data panel nothing takes it and a drop docks the
    // sticker in its record only.
    std::function<bool(const QWidget* target)> AcceptsDrop = [](const QWidget*) { return false; };
    std::function<void(QWidget* sticker, QWidget* target, QPoint at)> DropSticker = DockInRecord;

    static void DockInRecord(QWidget* sticker, QWidget* target, QPoint at);
};

TStickerDock& StickerDock();

// The slot (1..11) of the sticker that control `w` shows; 0 when it shows none.
int StickerSlotOf(const QWidget* w);
