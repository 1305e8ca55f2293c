// Where the rows of a function, relation or user-function list stand: per row its display place
// counted over the rows actually shown, the shown count and the first free slot. Kept free of
// widgets so the refreshes and the tests share one computation.
#pragma once

#include "document/panel_state.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

struct TRowSlot {
    bool inUse = false;     // the slot holds a compiled object
    bool visible = true;    // DataVisible: the user has not hidden the row
    std::int32_t order = 0; // place in the display order; 0 = none
};

struct TRowPlaces {
    std::vector<int> sorder; // per row (index 0 = row 1) its place among the shown rows
    int used = 0;            // slots in use
    int shown = 0;           // rows the panel shows, hidden rows not counted
    int firstFree = 0;       // first slot not in use; 0 when every slot is used
};

// A hidden row lifts the rows after it by one place, and so does a slot that keeps a place in
// the display order without being in use (a formula read from a file that does not compile has
// no row), so that the rows after it stay inside the panel.
TRowPlaces RowPlaces(const std::vector<TRowSlot>& rows);

// A freed slot forgets that its row was hidden, so the next object put there shows its row.
template <int Rows> void ShowFreeRows(TRowListState<Rows>& rows, const std::vector<bool>& inUse) {
    for (int i = 1; i <= Rows && i <= static_cast<int>(inUse.size()); ++i)
        if (!inUse[static_cast<std::size_t>(i - 1)]) rows.DataVisible[i] = true;
}

// The slot view of a row list, given which slots are in use (index 0 = row 1).
template <int Rows>
std::vector<TRowSlot> RowSlots(const TRowListState<Rows>& rows, const std::vector<bool>& inUse) {
    std::vector<TRowSlot> list(static_cast<std::size_t>(Rows));
    for (int i = 1; i <= Rows; ++i) {
        auto& s = list[static_cast<std::size_t>(i - 1)];
        s.inUse = i <= static_cast<int>(inUse.size()) && inUse[static_cast<std::size_t>(i - 1)];
        s.visible = rows.DataVisible[i];
        s.order = rows.order[i];
    }
    return list;
}

// The panel a point slot's row sits in.
enum class TPntPanel { None, Points, Curves };

struct TPntRowPlaces {
    std::vector<TPntPanel> panel; // per slot (index 0 = slot 1)
    std::vector<int> place;       // per slot its place in its panel, 1-based; 0 without a panel
    int points = 0;               // rows placed in the points panel
    int curves = 0;               // rows placed in the curves panel
    int used = 0;                 // slots P..N (1..21) in use
    bool canAdd = false;          // a free slot is left for the plot and curve buttons
};

// Curves (polar, parametric, sequences) go to the curves panel, every other kind to the points
// panel; a hidden row, an empty slot and the plain origin get none. Each panel numbers its rows
// by display order, a tie keeping the lower slot first.
TPntRowPlaces PntRowPlaces(const BoundedArray<TPointFunction, 1, MaxPoints>& points,
                           const TRowListState<MaxPoints>& rows);

// Caption of user function n's label, its argument list read from the compiled text.
QString UsrRowCaption(int n, const std::u16string& execType);
