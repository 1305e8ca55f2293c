// What the store routines call of the graph window's drag commit, and the redraw that ends an
// edit. The graph window fills its entry while it exists; tests put counting fakes in.
#pragma once

#include "core/point_records.h"
#include "core/tvalue.h"

#include <functional>

struct StoreRoutineHooks {
    // Fills pfun with point no moved to the world position pos, its coordinate texts rewritten
    // where it is draggable: the graph window's own while it exists, else the point as it is.
    std::function<void(int no, const TValue& pos, TPointFunction& pfun)> SetPntfunction;
    // The one redraw at the end of a store: SetScales of MainScale with LImage by default.
    std::function<void()> Redraw;
};

StoreRoutineHooks& StoreHooks();
// Every entry back to its default.
void ResetStoreHooks();
