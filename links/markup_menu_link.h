// The graph window's markup menu (pmMemo) as the text controls of other windows take it as their
// context menu, without the menu's class.
#pragma once

class QWidget;

// The targets of the menu: the keypad's edit, the note window's sticker page, the point dialog's
// caption combo and the connected-figure dialog's caption combo.
enum TMarkupTarget : int {
    KeypadEditTarget = 1,
    NoteEditTarget = 2,
    PointComboTarget = 3,
    SegmentComboTarget = 4,
};

// The graph window's markup menu becomes Control's context menu for Target. A combo box's inner
// edit gets it too. The menu is looked up when it opens, so nothing happens while there is no
// graph window.
void AttachMarkupMenu(QWidget* Control, int Target);
