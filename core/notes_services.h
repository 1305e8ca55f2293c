// What the kernel uses of the graph window's stickers.
#pragma once

#include "core/service_types.h"

#include <functional>

struct NotesServices {
    // Re-renders the stickers marked for rewrite (all of them when Force).
    std::function<void(bool Force)> RefreshStickers = [](bool) {};
    // Draws the visible stickers onto a canvas (metafile copy and printing).
    std::function<void(TCanvas&)> DrawStickersTo = [](TCanvas&) {};
};

NotesServices& Notes();
