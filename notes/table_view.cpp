#include "notes/table_view.h"

// Keeps the one shared table view entry, made on first use.
TTableView& TableView() {
    static TTableView view;
    return view;
}
