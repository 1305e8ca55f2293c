#include "datapanel/row_places.h"

TRowPlaces RowPlaces(const std::vector<TRowSlot>& rows) {
    TRowPlaces p;
    p.sorder.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        p.sorder.push_back(rows[i].order);
        if (rows[i].inUse)
            ++p.used;
        else if (p.firstFree == 0)
            p.firstFree = static_cast<int>(i) + 1;
    }
    p.shown = p.used;
    for (const TRowSlot& hidden : rows) {
        if (hidden.visible || !hidden.inUse || hidden.order <= 0) continue;
        --p.shown;
        for (std::size_t j = 0; j < rows.size(); ++j)
            if (rows[j].order > hidden.order) --p.sorder[j];
    }
    return p;
}
