// The context menu of every sticker image: edit the note, show or hide the stickers, delete
// them all.
#pragma once

#include <QMenu>

class TStickerImages;

class TStickerMenu final : public QMenu {
public:
    TStickerMenu(TStickerImages& images, QWidget* parent);

    // Shows the items that apply: show or hide by whether sticker 1 is visible, and delete,
    // only while the note has sticker text.
    void PopupMenuMemoPopup();

    void ppEditMemoClick();
    void PPShowMemoClick();
    void PPHideMemoClick();
    // Deletes every sticker from the note (after a question when deletions are confirmed); the
    // script lines stay, and one undo brings the stickers back.
    void PpClrMemoClick();

    QAction* ppEditMemo;
    QAction* PPmReadMemo;
    QAction* PPShowMemo;
    QAction* PPHideMemo;
    QAction* PpClrMemo;

private:
    TStickerImages& images;
};
