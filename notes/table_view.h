// What the script commands ask of the note window's table page: show cells whose contents a
// script changed. The page fills the entry while it exists; without it nothing is shown.
#pragma once

#include <functional>

struct TTableView {
    // Shows the cells of rows row1..row2 and columns col1..col2 as the table holds them now, in
    // one update of the grid.
    std::function<void(int row1, int col1, int row2, int col2)> ShowCells =
        [](int, int, int, int) {};
};

TTableView& TableView();
