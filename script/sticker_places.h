// The sticker places a project text carries (PanelState) and the sticker images.
#pragma once

#include "script/sticker_image.h"

// Images 1..10 take the places read from a project: left and top relative to the drawing area,
// docked in the notes panel or over the graph. Image 11 never shows a sticker. Missing images
// (no graph window) are skipped.
void TakeStoredStickerPlaces(TMemoImageList MemoList);

// Keeps image `slot`'s place (slots 1..10) in PanelState for the next project text or undo
// snapshot.
void StoreStickerPlace(int slot, const TMemoImage& Image);

// Docks image `slot` in the notes panel: its host and the place the project text keeps change
// together, and its control follows.
void DockSticker(int slot, TMemoImage& Image);

// After a project or an undo snapshot was read: the images take the places just read, the
// notes are cut into stickers, and each sticker keeps the place its slot was given.
void ReloadStickers(TMemoImageList MemoList);
