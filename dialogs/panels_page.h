// The options dialog's data panel page: one row for the tool bar and one per kind panel, with
// "表示" and "再表示" boxes; the panel rows are reordered by dragging or with ▲ and ▼. The page
// is a view of a TPanelOrder; the data panel changes only on "適用" or the dialog's OK.
#pragma once

#include "core/bounded_array.h"
#include "dialogs/panel_order.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QToolButton;
class QVBoxLayout;
class TDragTracker;

class TPanelsPage : public QWidget {
public:
    explicit TPanelsPage(QWidget* Parent = nullptr);

    // From the data panel's current arrangement.
    void FormShow();
    // Writes the arrangement into the data panel.
    void ApplyDataPanels();
    // The rows, their frames and boxes from Order.
    void ShowRows();

    void RowClick(int Row);
    void DropRow(int Source, int Target);
    void bbupClick();
    void bbDnClick();
    void SpeedButton1Click();
    void cb1Click();
    void cb2Click();

    TPanelOrder Order;

    QLabel* Labeldatapanel;
    BoundedArray<QFrame*, 0, TPanelOrder::Panels> spanel{};
    BoundedArray<QLabel*, 1, TPanelOrder::Panels> Imgs{};
    BoundedArray<QLabel*, 0, TPanelOrder::Panels> caps{};
    BoundedArray<QCheckBox*, 0, TPanelOrder::Panels> Vcbox{};
    BoundedArray<QCheckBox*, 1, TPanelOrder::Panels> Dcbox{};
    QCheckBox *cb1, *cb2;
    QToolButton *bbup, *bbDn, *SpeedButton1, *sbApply;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The row (0..8) a widget belongs to; -1 for none.
    int RowOf(const QWidget* W) const;

    TDragTracker* drag;
    QWidget* rowsBox;
    QVBoxLayout* rowsLayout;
};
