#include "notes/sticker_host.h"

TStickerHost& StickerHost() {
    static TStickerHost host;
    return host;
}

int StickerSlotOf(const QWidget* w) {
    if (!w) return 0;
    const TStickerHost& h = StickerHost();
    for (int i = h.Controls.Low(); i <= h.Controls.High(); ++i)
        if (h.Controls[i] == w) return i;
    return 0;
}
