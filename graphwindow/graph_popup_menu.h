// The graph's context menu: point plotting by letter, connecting points, the property dialogs
// of what lies under the pointer, clearing after-images, copying and printing.
#pragma once

#include "core/bounded_array.h"

#include <QMenu>
#include <QWidget>

#include <functional>

class QToolButton;
class TGraphAreaForm;

// The letters P..N and O of the plotting submenu in a grid: one column, or two when more than
// six of P..N are shown (a plain menu cannot break into columns).
class TLetterGrid final : public QWidget {
public:
    explicit TLetterGrid(QWidget* parent = nullptr);
    // Shows the letters of the slots marked (1..22); O (22) is always shown.
    void Arrange(const BoundedArray<bool, 1, 22>& shown);
    int Columns() const { return columns; }
    // The column (0 or 1) of a slot's letter, -1 while it is hidden.
    int ColumnOf(int slot) const;
    QToolButton* Item(int slot) const { return items[slot]; }
    // A letter was chosen: its slot number.
    std::function<void(int)> Chosen = [](int) {};

private:
    BoundedArray<QToolButton*, 1, 22> items{};
    BoundedArray<int, 1, 22> column{};
    int columns = 1;
};

class TGraphPopupMenu final : public QMenu {
public:
    explicit TGraphPopupMenu(TGraphAreaForm& form);

    QAction* MnSetPoint;
    QMenu* LetterMenu; // the submenu of MnSetPoint, holding Letters
    TLetterGrid* Letters;
    QAction* mnseg;
    QAction* N2;
    QAction* NZoom;
    QAction* Areaundo;
    QAction* Arearedo;
    QAction* N10;
    QAction* MnPOint;
    QAction* mncrv;
    QAction* mnsegment;
    QAction* MnFunction;
    QAction* MnCfx;
    QAction* N8;
    QAction* nmarker;
    QAction* NMarkererase;
    QAction* N4;
    QAction* ppmZClear;
    QAction* ppmPosition;
    QAction* ppmEquation;
    QAction* ppmcopy;
    QAction* ppmprint;

    // What lies under the place of the right press (the zoom tool's endposX, endposY), and
    // which items show for it.
    void PopupMenuGraphPopup();

private:
    TGraphAreaForm& f;
    // What lay under the pointer when the menu opened.
    int SnoMn = 0, SegNoMn = 0, YfxNoMn = 0, CfnNoMn = 0, CrvnoMn = 0;
};
