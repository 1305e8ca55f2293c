// Placing the sticker images after a parse: each sticker keeps the place of the image that
// showed the same first line before.
#pragma once

#include "script/sticker_image.h"

// Assigns the blocks of MemoStr to images 1..count. An image takes the place (left, top and
// host) of the slot whose previous first line (btable) equals its block's first line, the last
// such slot winning; otherwise the place of its own slot when that slot's first line was not
// taken by another block; otherwise it is docked in the notes panel. Images count+1..11 are
// hidden. Nothing happens before the first drawing; with no stickers or the hidden style every
// image is hidden.
void LayoutStickers(TMemoImageList MemoList);

// A new document: every image filled white and hidden.
void HideStickers(TMemoImageList MemoList);

// Stacks the visible docked images of the registered sticker images in the notes panel from
// top y down, each at left 4 with a gap of Scaled(2) below it; returns the y under the last.
int PlaceDockedStickers(int y);
// The y under the docked stickers stacked from y, without moving them.
int DockedStickersBottom(int y);
