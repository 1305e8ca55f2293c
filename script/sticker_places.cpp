/*
 * Copies sticker places between PanelState and the images, and rebuilds the stickers after a
 * project or undo snapshot is read. Storing a place and docking a sticker write PanelState, while
 * reloading reads it and then parses and lays out.
 */
#include "script/sticker_places.h"

#include "core/document_tables.h"
#include "document/panel_state.h"
#include "script/sticker_layout.h"
#include "script/sticker_parse.h"

void TakeStoredStickerPlaces(TMemoImageList MemoList) {
    for (int i = 1; i < Stickers; ++i) {
        if (!MemoList[i]) continue;
        TMemoImage& image = *MemoList[i];
        image.Left = PanelState.StickerLeft[i];
        image.Top = PanelState.StickerTop[i];
        image.Parent =
            PanelState.StickerDocked[i] ? TStickerParent::Docked : TStickerParent::Graph;
        image.Changed();
    }
}

void StoreStickerPlace(int slot, const TMemoImage& Image) {
    // Image 11 never shows a sticker, and its line of the project text is not read back.
    if (slot >= Stickers) return;
    PanelState.StickerLeft[slot] = Image.Left;
    PanelState.StickerTop[slot] = Image.Top;
    PanelState.StickerDocked[slot] = Image.Docked();
}

void DockSticker(int slot, TMemoImage& Image) {
    Image.Parent = TStickerParent::Docked;
    StoreStickerPlace(slot, Image);
    Image.Changed();
}

void ReloadStickers(TMemoImageList MemoList) {
    TakeStoredStickerPlaces(MemoList);
    ParseMemo(MemoLines);
    // Making btable equal the fresh table lets LayoutStickers match each block to its own slot, so
    // it keeps the stored place taken just above.
    for (int i = 1; i <= MemoStr.btable.High(); ++i) MemoStr.btable[i] = MemoStr.table[i];
    LayoutStickers(MemoList);
}
