// What the store routines and the row menu call of the row refreshes, the parameter rows and
// the graph window's drag commit. Their owners fill the table while they exist; until then
// every entry is harmless, and tests put counting fakes in.
#pragma once

#include "core/point_records.h"
#include "core/tvalue.h"

#include <functional>

struct StoreRoutineHooks {
    // Row refreshes of the object lists.
    std::function<void()> ShowYfxRows = [] {};
    std::function<void()> ShowCfnRows = [] {};
    std::function<void()> ShowUsrRows = [] {};
    std::function<void()> ShowSegRows = [] {};
    // Refreshes the point and curve rows with their colours.
    std::function<void()> SetPntRowColors = [] {};
    // The text of point row n (1..22).
    std::function<void(int)> ShowPntRowText = [](int) {};
    // Decides again which parameter rows show: a new formula may use parameters no row showed.
    std::function<void()> ShowParamRows = [] {};
    // Rebuilds the parameter display order (the row menu's popup).
    std::function<void()> SetPrmListSorder = [] {};
    // Shows every parameter's value, step, fixed state and definition again.
    std::function<void()> SetparameterDisp = [] {};
    // Fills pfun with point no moved to the world position pos, its coordinate texts rewritten
    // where it is draggable: the graph window's own while it exists, else the point as it is.
    std::function<void(int no, const TValue& pos, TPointFunction& pfun)> SetPntfunction;
    // The one redraw at the end of a store: SetScales of MainScale with LImage by default.
    std::function<void()> Redraw;
};

StoreRoutineHooks& StoreHooks();
// Every entry back to its default.
void ResetStoreHooks();
