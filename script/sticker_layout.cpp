/*
 * Moves the sticker images to their places after a parse, hides the unused ones, and stacks the
 * docked ones in the notes panel. LayoutStickers reads the current and previous first lines from
 * MemoStr, writes each image's place and then calls its Changed hook. The stacking helpers work on
 * the host's registered images instead of a passed list, and they skip empty slots.
 */
#include "script/sticker_layout.h"

#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "script/sticker_host.h"

namespace {

constexpr int Slots = 11;

struct Place {
    int Left = 0;
    int Top = 0;
    TStickerParent Parent = TStickerParent::None;
};

void Hide(TMemoImage& image) {
    image.Visible = false;
    image.Changed();
}

} // namespace

void LayoutStickers(TMemoImageList MemoList) {
    if (StartingUp) return;
    // With no stickers, the notes panel is also laid out again so that its docked area empties;
    // the hidden style only hides the images.
    if (MemoStr.count == 0 || StickerStyle == 0) {
        for (int i = 1; i <= Slots; ++i) Hide(*MemoList[i]);
        if (MemoStr.count == 0) StickerHost().SetPanel6Stat();
        return;
    }
    // The old places and first lines are copied out before any image is overwritten below.
    BoundedArray<Place, 1, Slots> was;
    BoundedArray<QString, 1, Slots> firstLine;
    for (int j = 1; j <= Slots; ++j) {
        const TMemoImage& image = *MemoList[j];
        was[j] = Place{image.Left, image.Top, image.Parent};
        firstLine[j] = MemoStr.btable[j];
    }
    const int count = MemoStr.count;
    BoundedArray<Place, 1, Slots> now;
    for (int i = 1; i <= count; ++i)
        for (int j = 1; j <= Slots; ++j)
            if (firstLine[j] == MemoStr.table[i]) {
                now[i] = was[j];
                // Clearing the matched line keeps a later block with the same first line from
                // taking this slot as well, and it marks the slot as taken for the fallback pass.
                firstLine[j].clear();
            }
    for (int i = 1; i <= count; ++i) {
        // Example: old first lines X, Y and new blocks Y, Z. Block 1 took slot 2's place. Block 2
        // finds slot 2's line cleared, so it is docked.
        if (now[i].Parent != TStickerParent::None) continue;
        if (!firstLine[i].isEmpty())
            now[i] = was[i];
        else
            now[i].Parent = TStickerParent::Docked;
    }
    for (int i = 1; i <= count; ++i) {
        TMemoImage& image = *MemoList[i];
        image.Left = now[i].Left;
        image.Top = now[i].Top;
        image.Parent = now[i].Parent;
        image.Changed();
    }
    for (int i = count + 1; i <= Slots; ++i) Hide(*MemoList[i]);
}

void HideStickers(TMemoImageList MemoList) {
    for (int i = 1; i <= Slots; ++i) {
        TMemoImage& image = *MemoList[i];
        // The white fill drops the old picture, so a reused image shows nothing of the previous
        // document.
        image.Picture.Fill(clWhite);
        Hide(image);
    }
}

namespace {

// Runs place(image, y) for each visible docked image from top y down; returns the y below them.
template <typename F> int StackDocked(int y, F place) {
    const TMemoImageList& images = StickerHost().Images;
    for (int i = 1; i <= Slots; ++i) {
        TMemoImage* image = images[i];
        if (!image || !image->Docked() || !image->Visible) continue;
        place(*image, y);
        // The gap is scaled, so docked stickers stay apart by the same visual distance at any
        // scale.
        y += image->Height() + Scaled(2);
    }
    return y;
}

} // namespace

int PlaceDockedStickers(int y) {
    // Every refresh lays the panel out again; a sticker already in its place is left alone.
    return StackDocked(y, [](TMemoImage& image, int top) {
        // Skipping an unchanged sticker avoids a Changed call, and so a control update, on every
        // refresh.
        if (image.Left == 4 && image.Top == top) return;
        image.Left = 4;
        image.Top = top;
        image.Changed();
    });
}

int DockedStickersBottom(int y) {
    return StackDocked(y, [](TMemoImage&, int) {});
}
