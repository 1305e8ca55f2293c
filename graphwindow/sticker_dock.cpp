// The dock is declared below the windows; it lives with the graph window, whose controls it
// holds, since comparing its guarded pointers needs the whole widget class.
#include "links/sticker_dock.h"

#include "script/sticker_host.h"
#include "script/sticker_places.h"

#include <QWidget>

TStickerDock& StickerDock() {
    static TStickerDock dock;
    return dock;
}

int StickerSlotOf(const QWidget* w) {
    if (!w) return 0;
    const TStickerDock& d = StickerDock();
    for (int i = d.Controls.Low(); i <= d.Controls.High(); ++i)
        if (d.Controls[i] == w) return i;
    return 0;
}

void TStickerDock::DockInRecord(QWidget* sticker, QWidget*, QPoint) {
    const int slot = StickerSlotOf(sticker);
    if (TMemoImage* image = slot ? StickerHost().Images[slot] : nullptr) DockSticker(slot, *image);
}
