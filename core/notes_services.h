// What the kernel uses of the note window, the data table's editor and the script interpreter.
#pragma once

#include "core/service_types.h"

#include <functional>

struct NotesServices {
    // Runs compiled script sub n (0..29) unless a script is already running.
    std::function<void(int)> RunMacroSub = [](int) {};
    // Re-renders the stickers marked for rewrite (all of them when Force).
    std::function<void(bool Force)> RefreshStickers = [](bool) {};
    // Draws the visible stickers onto a canvas (metafile copy and printing).
    std::function<void(TCanvas&)> DrawStickersTo = [](TCanvas&) {};
    // After a project or an undo snapshot was read: compiles the scripts from MemoLines (emptying
    // them when that fails), splits the notes into stickers, lays them out and refills an open
    // note window.
    std::function<void()> NotesReloaded = [] {};
};

NotesServices& Notes();
