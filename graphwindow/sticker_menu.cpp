/*
 * Builds the sticker context menu's five actions, names each after its member and connects each
 * clickable one to its handler. Before every opening, PopupMenuMemoPopup shows only the items that
 * apply. Show and hide set StickerStyle and refresh or hide the records of the TStickerImages
 * given at construction. Delete asks first when ShowProperty is set, then pushes an undo snapshot,
 * rebuilds the note text, and lays out and refreshes the stickers.
 */
#include "graphwindow/sticker_menu.h"

#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/message_dialog.h"
#include "document/document_history.h"
#include "graphwindow/sticker_images.h"
#include "links/row_editors.h"
#include "script/sticker_layout.h"
#include "script/sticker_render.h"

TStickerMenu::TStickerMenu(TStickerImages& images, QWidget* parent)
    : QMenu(parent), images(images) {
    setObjectName(QStringLiteral("PopupMenuMemo"));
    const auto item = [this](const char* name, const QString& caption,
                             void (TStickerMenu::*click)()) {
        QAction* a = addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        // A null handler leaves the item unconnected, as PPmReadMemo is.
        if (click) connect(a, &QAction::triggered, this, [this, click] { (this->*click)(); });
        return a;
    };
    ppEditMemo = item("ppEditMemo", QStringLiteral("ノートの編集"), &TStickerMenu::ppEditMemoClick);
    // Kept for its place in the menu; it is never shown.
    PPmReadMemo = item("PPmReadMemo", QStringLiteral("メモの読込"), nullptr);
    PPmReadMemo->setVisible(false);
    PPShowMemo =
        item("PPShowMemo", QStringLiteral("ステッカーを表示"), &TStickerMenu::PPShowMemoClick);
    PPHideMemo =
        item("PPHideMemo", QStringLiteral("ステッカーの非表示"), &TStickerMenu::PPHideMemoClick);
    PpClrMemo =
        item("PpClrMemo", QStringLiteral("ステッカーの削除"), &TStickerMenu::PpClrMemoClick);
    // Visibility is worked out on each opening, so it matches the note and stickers as they stand
    // then.
    connect(this, &QMenu::aboutToShow, this, [this] { PopupMenuMemoPopup(); });
}

void TStickerMenu::PopupMenuMemoPopup() {
    const bool text = !MemoLines.isEmpty();
    // Sticker 1 stands for all of them when choosing between show and hide.
    const bool shown = images.MemoList()[1]->Visible;
    PPShowMemo->setVisible(text && !shown);
    PPHideMemo->setVisible(text && shown);
    PpClrMemo->setVisible(text);
}

void TStickerMenu::ppEditMemoClick() {
    RowEditors().ShowDocForm();
}

// The style is saved with the project, so showing and hiding are changes to keep.
void TStickerMenu::PPShowMemoClick() {
    StickerStyle = 3;
    RefreshStickers(images.MemoList(), true);
    ProjectModified = true;
}

void TStickerMenu::PPHideMemoClick() {
    StickerStyle = 0;
    images.MemoListHide();
    ProjectModified = true;
}

void TStickerMenu::PpClrMemoClick() {
    if (ShowProperty && !MsgBox(QStringLiteral("すべてのステッカーを消去しますよ"),
                                TMsgDlgType::mtWarning, mbOK | mbCancel))
        return;
    // The snapshot is taken before the text changes, so one undo restores the stickers.
    PushUndo();
    RebuildMemoText();
    LayoutStickers(images.MemoList());
    RefreshStickers(images.MemoList(), true);
    ProjectModified = true;
}
