// The state of the data panel's rows and kind panels that a project file carries, as a plain
// record the row and panel widgets mirror.
#pragma once

#include "core/bounded_array.h"
#include "core/document_tables.h"

#include <cstdint>

// One row list of the panel: per row its place in the display order (0 = none) and whether the
// row is shown.
template <int Rows>
struct TRowListState {
    BoundedArray<std::int32_t, 1, Rows> order{};
    BoundedArray<bool, 1, Rows> DataVisible{};
};

constexpr int KindPanels = 8;
constexpr int Stickers = 11;

// Where the windows stood when the project was saved: the top-left of the graph window's frame,
// and the left of the data panel's frame measured from it. Files that hold no place have zeros
// there; the panel never starts where the graph window does, so a zero PanelFromGraph is none.
struct TWindowsPlace {
    std::int32_t GraphLeft = 0;
    std::int32_t GraphTop = 0;
    std::int32_t PanelFromGraph = 0;
    bool Stored() const { return PanelFromGraph != 0; }
};

struct TPanelState {
    TRowListState<MaxUserFunctions> UserRows;
    TRowListState<MaxYfx> YfxRows;
    TRowListState<MaxCfn> CfnRows;
    TRowListState<MaxPoints> PointRows;
    TRowListState<14> ParamRows;
    BoundedArray<std::int32_t, 1, KindPanels> SpanelTop{}; // vertical place of each kind panel
    BoundedArray<bool, 1, KindPanels> SpanelVisible{};
    BoundedArray<std::int32_t, 1, Stickers> StickerLeft{}; // relative to the drawing area
    BoundedArray<std::int32_t, 1, Stickers> StickerTop{};
    BoundedArray<bool, 1, Stickers> StickerDocked{}; // sits in the notes panel
    TWindowsPlace WindowsPlace;
};

extern TPanelState PanelState;
