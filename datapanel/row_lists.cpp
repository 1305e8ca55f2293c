/*
 * Places and shows the controls of panel rows. Each helper skips null controls and values that are
 * already right, so repeated layouts do little work. Integral rows are disabled instead of hidden.
 */
#include "datapanel/row_lists.h"

#include "datapanel/row_image.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

void MoveTop(QWidget* w, int top) {
    if (w && w->y() != top) w->move(w->x(), top);
}

void SetShown(QWidget* w, bool shown) {
    // Compares the control's own shown state, whether or not its panel is visible.
    if (w && w->isVisibleTo(w->parentWidget()) != shown) w->setVisible(shown);
}

void SetEnabled(const TIntegralList& r, bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(r.Letter), static_cast<QWidget*>(r.VEdit),
                       static_cast<QWidget*>(r.Dbtn), static_cast<QWidget*>(r.Sbtn)})
        if (w) w->setEnabled(enabled);
}

} // namespace

void TYfxList::Show() {
    SetShown(Letter, true);
    SetShown(YImage, true);
}

void TYfxList::Hide() {
    SetShown(Letter, false);
    SetShown(YImage, false);
}

void TYfxList::SetTop(int top) {
    MoveTop(Letter, top);
    MoveTop(YImage, top);
}

void TYfxList2::Show() {
    SetShown(Letter, true);
    SetShown(YImage, true);
}

void TYfxList2::Hide() {
    SetShown(Letter, false);
    SetShown(YImage, false);
}

void TYfxList2::SetTop(int top) {
    MoveTop(Letter, top);
    MoveTop(YImage, top);
}

void TYfxList2::SetParent(QWidget* parent1) {
    for (QWidget* w : {static_cast<QWidget*>(Letter), static_cast<QWidget*>(YImage)}) {
        if (!w || w->parentWidget() == parent1) continue;
        // Qt hides a widget when it is reparented, so its shown state is read before the move and
        // restored after it.
        const bool shown = w->isVisibleTo(w->parentWidget());
        w->setParent(parent1);
        w->setVisible(shown);
    }
}

void TValueList::SetTop(int top) {
    MoveTop(VImage, top);
    MoveTop(VEdit, top);
    // The label sits 3 pixels lower than the picture and edit box: top 40 puts it at 43.
    MoveTop(Letter, top + 3);
}

void TIntegralList::Show() {
    SetEnabled(*this, true);
}

void TIntegralList::Hide() {
    SetEnabled(*this, false);
}

void TIntegralList::SetTop(int top) {
    MoveTop(Letter, top + 3);
    MoveTop(VEdit, top);
    // The radio buttons stand hosei above the row: with hosei 2, top 40 puts them at 38.
    MoveTop(Dbtn, top - hosei);
    MoveTop(Sbtn, top - hosei);
}
