// The name menus of the row labels: a small popup under a disabled "変更" with one flat button
// per free slot of the row's kind. A click moves the row's object to that slot. The menus of
// functions, points and parameters stand in two columns when more than five slots are free;
// QMenu has no column break, hence a popup of our own.
#pragma once

#include "datapanel/row_menu.h"

#include <QFrame>

#include <vector>

class QToolButton;
class TObjectRows;
class TParamPanel;

class TNameMenu final : public QFrame {
public:
    TNameMenu(TRowKind kind, const QString& name, QWidget* parent = nullptr);

    // Shows the items for the row of `slot` at the global position `at`.
    void PopupFor(int slot, const QPoint& at);
    // Shows the items of the free slots only and lays them out.
    void Prepare(int slot);

    // The item of slot `tag` (1-based), and the column (0 or 1) it stands in; -1 when hidden.
    QToolButton* Item(int tag) const;
    int Column(int tag) const;

    const TRowKind Kind;
    int Slot = 0;
    QToolButton* Header;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ItemClick(int tag);
    void LayOut(const std::vector<QToolButton*>& shown);

    std::vector<QToolButton*> items;
    std::vector<int> columns;
};

// The five name menus of the data panel, each on the labels of its rows (the origin's row has
// none: the origin does not move).
struct TNameMenus {
    TNameMenu* pmyfxname;
    TNameMenu* pmcfnName;
    TNameMenu* pmPntName;
    TNameMenu* pmUsrName;
    TNameMenu* pmprmname;
};

TNameMenus AttachNameMenus(QWidget& owner, TObjectRows& rows, TParamPanel& params);
