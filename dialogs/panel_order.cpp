/*
 * Holds the data panel page's editable model: order lists the eight panel numbers from the top,
 * Shown and Redisplay hold per-row flags, and selected is one panel or 0. Fill loads the model
 * from the data panel and Reset restores the design arrangement. Click, Drop, MoveUp and MoveDown
 * edit the order and the selection, and Tops turns the order back into top values.
 */
#include "dialogs/panel_order.h"

#include "datapanel/panel_layout.h"

#include <algorithm>

TPanelOrder::TPanelOrder() {
    Reset();
}

void TPanelOrder::Fill(const BoundedArray<std::int32_t, 1, Panels>& Tops,
                       const BoundedArray<bool, 1, Panels>& Visible, bool ToolBarVisible) {
    BoundedArray<bool, 1, Panels> all{};
    for (int i = 1; i <= Panels; ++i) all[i] = true;
    // The order is taken over all eight panels, whatever Visible says.
    order = PanelStackOrder(Tops, all);
    Shown[ToolBarRow] = ToolBarVisible;
    for (int i = 1; i <= Panels; ++i) Shown[std::size_t(i)] = Visible[i];
    Redisplay.fill(false);
    selected = 0;
}

void TPanelOrder::Reset() {
    order.clear();
    for (int i = 1; i <= Panels; ++i) order.push_back(i);
    Shown.fill(true);
    Shown[FiguresPanel] = false;
    Redisplay.fill(false);
    selected = 0;
}

void TPanelOrder::Click(int Row) {
    selected = selected == Row ? 0 : Row;
}

void TPanelOrder::Drop(int Source, int Target) {
    if (Source < 1 || Source > Panels || Target < ToolBarRow || Target > Panels) return;
    selected = Source;
    if (Source == Target) return;
    // Erasing the source shifts the rows below it up one place, so that index to - 1 is below
    // the target for a source from above and above it for one from below.
    const int to = Target == ToolBarRow ? 1 : Position(Target);
    // Example: order 1..8 and Drop(2, 5) give to = 5; the erase leaves 1,3,4,5,6,7,8, and
    // inserting at index 4 gives 1,3,4,5,2,6,7,8, with 2 below 5.
    order.erase(order.begin() + (Position(Source) - 1));
    order.insert(order.begin() + (to - 1), Source);
}

void TPanelOrder::MoveUp() {
    // With no selection, Position gives 0, so neither MoveUp nor MoveDown changes anything.
    const int p = Position(selected);
    if (p > 1) std::swap(order[std::size_t(p - 1)], order[std::size_t(p - 2)]);
}

void TPanelOrder::MoveDown() {
    const int p = Position(selected);
    if (p >= 1 && p < Panels) std::swap(order[std::size_t(p - 1)], order[std::size_t(p)]);
}

int TPanelOrder::Position(int Panel) const {
    const auto it = std::find(order.begin(), order.end(), Panel);
    return it == order.end() ? 0 : int(it - order.begin()) + 1;
}

void TPanelOrder::SetAllShown(bool On) {
    Shown.fill(On);
}

void TPanelOrder::SetAllRedisplay(bool On) {
    Redisplay.fill(On);
    // The tool-bar slot and the notes panel never get redisplay.
    Redisplay[0] = false;
    Redisplay[NotesPanel] = false;
}

BoundedArray<std::int32_t, 1, TPanelOrder::Panels> TPanelOrder::Tops() const {
    BoundedArray<std::int32_t, 1, Panels> tops{};
    // Example: an order starting 3,1 gives tops[3] = 10001 and tops[1] = 10002.
    for (int p = 1; p <= Panels; ++p) tops[order[std::size_t(p - 1)]] = 10000 + p;
    return tops;
}
