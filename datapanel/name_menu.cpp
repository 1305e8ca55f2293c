/*
 * Popup rename menus for the data panel's row letters. AttachNameMenus makes one TNameMenu per row
 * kind and wires each label's right click to PopupFor with that row's slot. PopupFor runs Prepare,
 * which hides the buttons of used slots and lays out the free ones, then shows the frame. A click
 * hides it and passes Kind, the remembered Slot and the button's tag to RenameObject.
 */
#include "datapanel/name_menu.h"

#include "core/letter_tables.h"
#include "datapanel/object_rows.h"
#include "datapanel/param_panel.h"
#include "document/rename_objects.h"

#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace {

// Only these menus break into a second column.
bool MayBreak(TRowKind kind) {
    return kind == TRowKind::Yfx || kind == TRowKind::Point || kind == TRowKind::Param;
}

// Text-only, auto-raised and never taking focus on click, so the popup frame keeps the keyboard.
QToolButton* FlatItem(QWidget* parent, const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// A right click on `label` opens `menu` for row `slot`.
void OpenOn(QWidget* label, TNameMenu* menu, int slot) {
    // With CustomContextMenu the label emits a position local to itself, which is mapped to global
    // coordinates for the popup.
    label->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(label, &QWidget::customContextMenuRequested, menu,
                     [label, menu, slot](const QPoint& pos) {
                         menu->PopupFor(slot, label->mapToGlobal(pos));
                     });
}

} // namespace

TNameMenu::TNameMenu(TRowKind kind, const QString& name, QWidget* parent)
    : QFrame(parent, Qt::Popup), Kind(kind) {
    setObjectName(name);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    Header = FlatItem(this, QStringLiteral("変更"));
    Header->setEnabled(false);
    const int n = SlotCount(kind);
    // Tags run from 1 to SlotCount, so items[tag-1] is slot tag's button; object names join menu
    // name and tag, e.g. "pmyfxname_3".
    for (int tag = 1; tag <= n; ++tag) {
        QToolButton* b = FlatItem(this, SlotName(kind, tag));
        b->setObjectName(QStringLiteral("%1_%2").arg(name).arg(tag));
        connect(b, &QToolButton::clicked, this, [this, tag] { ItemClick(tag); });
        items.push_back(b);
    }
    // Every item starts in column -1, meaning hidden, until LayOut places it.
    columns.assign(items.size(), -1);
}

QToolButton* TNameMenu::Item(int tag) const {
    return tag >= 1 && tag <= int(items.size()) ? items[std::size_t(tag - 1)] : nullptr;
}

int TNameMenu::Column(int tag) const {
    return tag >= 1 && tag <= int(columns.size()) ? columns[std::size_t(tag - 1)] : -1;
}

void TNameMenu::Prepare(int slot) {
    Slot = slot;
    std::vector<QToolButton*> shown;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool free = SlotIsFree(Kind, int(i) + 1);
        items[i]->setVisible(free);
        columns[i] = -1;
        if (free) shown.push_back(items[i]);
    }
    LayOut(shown);
}

// The header heads the first column; with more than five items the item numbered
// (count + 2) div 2 starts the second column at the top.
void TNameMenu::LayOut(const std::vector<QToolButton*>& shown) {
    // The cell size is the largest size hint over the header and all items, hidden ones included,
    // so it does not change with which slots are free.
    int w = Header->sizeHint().width(), h = Header->sizeHint().height();
    for (QToolButton* b : items) {
        w = std::max(w, b->sizeHint().width());
        h = std::max(h, b->sizeHint().height());
    }
    const int count = int(shown.size());
    // Example: 7 free items give breakAt (7+2)/2 = 4, so items 1..3 sit under the header in rows
    // 1..3 and items 4..7 fill column 1 from row 0 to 3. With five or fewer items, or a kind that
    // may not break, breakAt is count+1 and there is one column.
    const int breakAt = MayBreak(Kind) && count > 5 ? (count + 2) / 2 : count + 1;
    const int m = frameWidth();
    Header->setGeometry(m, m, w, h);
    int rows = 1;
    for (int k = 1; k <= count; ++k) {
        const int column = k < breakAt ? 0 : 1;
        const int row = column == 0 ? k : k - breakAt;
        shown[std::size_t(k - 1)]->setGeometry(m + column * w, m + row * h, w, h);
        rows = std::max(rows, row + 1);
        const auto at = std::find(items.begin(), items.end(), shown[std::size_t(k - 1)]);
        // columns is indexed by slot, not by shown order, so the item's position in items is
        // looked up.
        columns[std::size_t(at - items.begin())] = column;
    }
    const int cols = breakAt <= count ? 2 : 1;
    setFixedSize(2 * m + cols * w, 2 * m + rows * h);
}

void TNameMenu::PopupFor(int slot, const QPoint& at) {
    Prepare(slot);
    move(at);
    show();
}

void TNameMenu::ItemClick(int tag) {
    hide();
    RenameObject(Kind, Slot, tag);
}

void TNameMenu::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QFrame::keyPressEvent(e);
}

TNameMenus AttachNameMenus(QWidget& owner, TObjectRows& rows, TParamPanel& params) {
    TNameMenus m{new TNameMenu(TRowKind::Yfx, QStringLiteral("pmyfxname"), &owner),
                 new TNameMenu(TRowKind::Cfn, QStringLiteral("pmcfnName"), &owner),
                 new TNameMenu(TRowKind::Point, QStringLiteral("pmPntName"), &owner),
                 new TNameMenu(TRowKind::Usr, QStringLiteral("pmUsrName"), &owner),
                 new TNameMenu(TRowKind::Param, QStringLiteral("pmprmname"), &owner)};
    for (int n = 1; n <= MaxYfx; ++n) OpenOn(rows.YfxList[n].Letter, m.pmyfxname, n);
    for (int n = 1; n <= MaxCfn; ++n) OpenOn(rows.CfnLIst[n].Letter, m.pmcfnName, n);
    for (int n = 1; n < OriginPoint; ++n) OpenOn(rows.PntLIst[n].Letter, m.pmPntName, n);
    for (int n = 1; n <= MaxUserFunctions; ++n) OpenOn(rows.UsrList[n].Letter, m.pmUsrName, n);
    for (int i = 1; i <= 14; ++i) OpenOn(params.PrmList[i]->Letter, m.pmprmname, i);
    return m;
}
