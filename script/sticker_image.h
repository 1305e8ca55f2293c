// The picture of one sticker as the sticker routines see it: where it stands, where it is
// hosted, its bitmap and the text extent of its last rendering. The graph window shows each one
// in a control that follows it after every change.
#pragma once

#include "core/bounded_array.h"
#include "platform/bitmap.h"

#include <cstdint>
#include <functional>

// Where a sticker image is hosted: nowhere (not shown), over the graph's drawing area (its place
// relative to the drawing area), or docked in the data panel's notes panel.
enum class TStickerParent : std::uint8_t { None, Graph, Docked };

class TMemoImage {
public:
    int Left = 0;
    int Top = 0;
    TStickerParent Parent = TStickerParent::None;
    bool Visible = false;
    // The pixels of TransparentColor let the graph show through.
    bool Transparent = true;
    // The text extent of the last rendering; a rendering during a drag reuses it. Kept as two
    // numbers rather than packed into one, so that no width can spill into the height.
    TSize Extent;
    TBitmap Picture;

    int Width() const { return Picture.Width(); }
    int Height() const { return Picture.Height(); }
    bool Docked() const { return Parent == TStickerParent::Docked; }

    // Called after a sticker routine changed the image.
    std::function<void()> Changed = [] {};
};

// The ground a sticker is drawn on; where it remains the graph shows through.
inline constexpr TColor StickerGroundColor = 0xF0F0F0;

// The graph window's sticker images; slots 1..11 are used, slot i shows sticker block i. The
// routines take the list by value: the references are copied, the images are shared.
using TMemoImageList = BoundedArray<TMemoImage*, 0, 11>;
