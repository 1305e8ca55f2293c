// What the options dialog's data panel page edits: the order of the eight kind panels under the
// fixed tool-bar row, which rows are shown, which panels show their hidden rows again, and the
// selected row.
#pragma once

#include "core/bounded_array.h"

#include <array>
#include <cstdint>
#include <vector>

class TPanelOrder {
public:
    static constexpr int Panels = 8;
    static constexpr int NotesPanel = 7;     // has no rows to show again
    static constexpr int FiguresPanel = 8;   // hidden in the design arrangement
    static constexpr int ToolBarRow = 0;     // the row above the panels
    static constexpr int Outside = -1;       // a drop on no row

    TPanelOrder();

    // The order of the data panel's tops (ties by panel number) and its visibility.
    void Fill(const BoundedArray<std::int32_t, 1, Panels>& Tops,
              const BoundedArray<bool, 1, Panels>& Visible, bool ToolBarVisible);
    // The design arrangement: panels 1..8, all shown but the connected figures, nothing shown
    // again, no selection.
    void Reset();

    // A click selects a row, or deselects the selected one.
    void Click(int Row);
    // Row Source dropped on row Target: Source becomes the selected row and, when it is another
    // row, moves below Target when it stood above it and above Target when it stood below (on
    // the tool-bar row: to the first place). A drop outside any row changes nothing.
    void Drop(int Source, int Target);
    // The selected panel passes its neighbour; nothing at the ends.
    void MoveUp();
    void MoveDown();

    // Panel numbers from the top.
    const std::vector<int>& Order() const { return order; }
    // 1..8, the place of a panel from the top.
    int Position(int Panel) const;
    int Selected() const { return selected; }

    // [0] the tool bar, [1..8] the kind panels.
    std::array<bool, Panels + 1> Shown{};
    // [1..8]: show the panel's hidden rows again; never for the notes panel.
    std::array<bool, Panels + 1> Redisplay{};
    // The column heads: every row shown, every panel's rows shown again.
    void SetAllShown(bool On);
    void SetAllRedisplay(bool On);

    // The data panel's tops in this order: 10000 + place.
    BoundedArray<std::int32_t, 1, Panels> Tops() const;

private:
    std::vector<int> order;
    int selected = 0;
};
