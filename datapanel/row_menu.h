// The context menu of the data panel's rows: edit the row's object, delete it (through the
// store routines, so it can be undone), clear its after-images, hide the row. Also the colour
// setter and the after-image clearing that scripts reach through a row.
#pragma once

#include <QMenu>

#include <cstdint>

class QAction;
class TObjectRows;

// The kind of object behind a row, told by the panel the row sits in. Points and curves are
// both point slots.
enum class TRowKind { Yfx, Cfn, Point, Usr, Param, Seg };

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
};

// Every object row's picture opens the menu for its row on a right click.
void AttachRowMenu(TRowMenu& menu, TObjectRows& rows);

// Deletes the object of a row without asking: the empty record through its store routine, a
// connected figure with an undo snapshot first. The origin point is never deleted.
void DeleteRowObject(TRowKind kind, int slot);
// Removes the object from every after-image snapshot and redraws.
void ClearAimageSub(TRowKind kind, int slot);
// The same without the redraw.
void ClearAimageData(TRowKind kind, int slot);
// Colortype 0, 1 or 2 sets the object's first, second or third colour; type 0 also refreshes
// the rows of that kind, whose labels take the object's colour. Other types, and kinds without colours, change nothing.
void SetObjectColor(TRowKind kind, int slot, std::int32_t Colorno, int Colortype);
