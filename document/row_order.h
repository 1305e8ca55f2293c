// The user's arrangement of the rows of one panel: `order` 1..k for the k slots in use, without
// gap or repetition, 0 for a free slot. These three routines are the only edits of it besides
// the resets and the project reader; they serve every ordered row list alike.
#pragma once

#include "document/panel_state.h"

// Row n takes the next free place, unless it has one already.
template <int Rows> void AppendToOrder(TRowListState<Rows>& rows, int n) {
    if (rows.order[n] > 0) return;
    int used = 0;
    for (int i = 1; i <= Rows; ++i)
        if (rows.order[i] != 0) ++used;
    rows.order[n] = used + 1;
}

// Row n leaves the order and the rows after it move up one place.
template <int Rows> void RemoveFromOrder(TRowListState<Rows>& rows, int n) {
    const int o = rows.order[n];
    rows.order[n] = 0;
    if (o <= 0) return;
    for (int i = 1; i <= Rows; ++i)
        if (rows.order[i] > o) --rows.order[i];
}

// Row `moved` takes the place of row `target`: a row moved down lands just after the target, a
// row moved up just before it. A target without a place moves nothing.
template <int Rows> void MoveInOrder(TRowListState<Rows>& rows, int moved, int target) {
    if (moved == target) return;
    const int o = rows.order[target];
    if (o <= 0) return;
    RemoveFromOrder(rows, moved);
    for (int i = 1; i <= Rows; ++i)
        if (rows.order[i] >= o) ++rows.order[i];
    rows.order[moved] = o;
}
