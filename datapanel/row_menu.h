// The context menu of the data panel's rows: edit the row's object, delete it (through the
// store routines, so it can be undone), clear its after-images, hide the row.
#pragma once

#include "core/document_notice.h"

#include <QMenu>

#include <functional>

class QAction;
class TObjectRows;

class TRowMenu final : public QMenu {
public:
    explicit TRowMenu(QWidget* parent = nullptr);

    // Shows the menu for row `slot` (1-based) of `kind` at the global position `at`.
    void PopupFor(TRowKind kind, int slot, const QPoint& at);
    // What the popup does before it shows: the items fit the row, and the parameter display
    // order is rebuilt.
    void Prepare(TRowKind kind, int slot);

    void neditClick();
    void nEraseClick();
    void nClearClick();
    void nHideDataClick();

    QAction* nedit;
    QAction* nErase;
    QAction* nClear;
    QAction* nHideData;

    TRowKind Kind = TRowKind::Yfx;
    int Slot = 0;
    // Rebuilds the parameter display order; the data panel points it at its parameter rows.
    std::function<void()> SortParamRows = [] {};
};

// Every object row's picture opens the menu for its row on a right click.
void AttachRowMenu(TRowMenu& menu, TObjectRows& rows);
