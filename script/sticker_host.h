// What the sticker routines ask of the windows that show the stickers: the graph window
// registers its sticker images, the data panel the two things asked of its notes panel. Every
// entry starts harmless: no images, no panel.
#pragma once

#include "script/sticker_image.h"

#include <functional>

struct TStickerHost {
    // The graph window's sticker images while it exists; null entries otherwise.
    TMemoImageList Images{};
    // Parameter stepping is drawing (auto-repeat or a parameter gesture): stickers are drawn
    // with the extent of their last rendering instead of being measured again.
    std::function<bool()> NowParamDraw = [] { return false; };
    // Lays out the notes panel: the docked stickers under its caption, then the script buttons,
    // and the panel's height after them.
    std::function<void()> SetPanel6Stat = [] {};
};

TStickerHost& StickerHost();
