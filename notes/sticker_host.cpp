/*
 * Keeps the one shared sticker host and finds the sticker slot that a control shows; the default
 * drop uses that slot to dock a sticker in its record.
 */
#include "notes/sticker_host.h"

#include "notes/sticker_places.h"

TStickerHost& StickerHost() {
    static TStickerHost host;
    return host;
}

int StickerSlotOf(const QWidget* w) {
    if (!w) return 0;
    const TStickerHost& h = StickerHost();
    // Slots are searched from the lowest, so a control registered in two slots reports the first.
    for (int i = h.Controls.Low(); i <= h.Controls.High(); ++i)
        if (h.Controls[i] == w) return i;
    return 0;
}

void TStickerHost::DockInRecord(QWidget* sticker, QWidget*, QPoint) {
    const int slot = StickerSlotOf(sticker);
    // A control in no slot (0) or a slot without an image docks nothing.
    if (TMemoImage* image = slot ? StickerHost().Images[slot] : nullptr) DockSticker(slot, *image);
}
