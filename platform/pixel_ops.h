// Per-pixel combination rules: the sixteen pen modes and the bitmap copy operations, on
// QImage RGB32 pixels (0xFFRRGGBB). The bitwise rules act on each channel alike.
#pragma once

#include "platform/canvas_types.h"

#include <QRgb>
#include <type_traits>

// The rule for each mode is picked at compile time. The bitwise rules also act on the alpha byte.
// Example for pmXor: pen 0xFFFF0000 and target 0xFF00FF00 give 0x00FFFF00, returned as 0xFFFFFF00.
template <TPenMode M> inline QRgb Rop2(QRgb p, QRgb d) {
    QRgb r = 0;
    if constexpr (M == pmBlack)
        r = 0;
    else if constexpr (M == pmWhite)
        r = 0xFFFFFF;
    else if constexpr (M == pmNop)
        r = d;
    else if constexpr (M == pmNot)
        r = ~d;
    else if constexpr (M == pmCopy)
        r = p;
    else if constexpr (M == pmNotCopy)
        r = ~p;
    else if constexpr (M == pmMergePenNot)
        r = p | ~d;
    else if constexpr (M == pmMaskPenNot)
        r = p & ~d;
    else if constexpr (M == pmMergeNotPen)
        r = ~p | d;
    else if constexpr (M == pmMaskNotPen)
        r = ~p & d;
    else if constexpr (M == pmMerge)
        r = p | d;
    else if constexpr (M == pmNotMerge)
        r = ~(p | d);
    else if constexpr (M == pmMask)
        r = p & d;
    else if constexpr (M == pmNotMask)
        r = ~(p & d);
    else if constexpr (M == pmXor)
        r = p ^ d;
    else
        r = ~(p ^ d);
    // Restores opaque alpha, which the negating rules clear: pmNot on 0xFF000000 gives 0x00FFFFFF
    // before this line.
    return r | 0xFF000000u;
}

// Calls f with std::integral_constant<TPenMode, mode>, so that loops are compiled per mode.
template <class F> inline void WithPenMode(TPenMode mode, F&& f) {
    // Any value outside the fifteen named cases takes the pmNotXor branch. This matches Rop2,
    // whose final else is the NotXor rule.
    switch (mode) {
    case pmBlack: f(std::integral_constant<TPenMode, pmBlack>{}); break;
    case pmWhite: f(std::integral_constant<TPenMode, pmWhite>{}); break;
    case pmNop: f(std::integral_constant<TPenMode, pmNop>{}); break;
    case pmNot: f(std::integral_constant<TPenMode, pmNot>{}); break;
    case pmCopy: f(std::integral_constant<TPenMode, pmCopy>{}); break;
    case pmNotCopy: f(std::integral_constant<TPenMode, pmNotCopy>{}); break;
    case pmMergePenNot: f(std::integral_constant<TPenMode, pmMergePenNot>{}); break;
    case pmMaskPenNot: f(std::integral_constant<TPenMode, pmMaskPenNot>{}); break;
    case pmMergeNotPen: f(std::integral_constant<TPenMode, pmMergeNotPen>{}); break;
    case pmMaskNotPen: f(std::integral_constant<TPenMode, pmMaskNotPen>{}); break;
    case pmMerge: f(std::integral_constant<TPenMode, pmMerge>{}); break;
    case pmNotMerge: f(std::integral_constant<TPenMode, pmNotMerge>{}); break;
    case pmMask: f(std::integral_constant<TPenMode, pmMask>{}); break;
    case pmNotMask: f(std::integral_constant<TPenMode, pmNotMask>{}); break;
    case pmXor: f(std::integral_constant<TPenMode, pmXor>{}); break;
    default: f(std::integral_constant<TPenMode, pmNotXor>{}); break;
    }
}

// Dispatches once per call, so it suits single pixels; loops over many pixels put WithPenMode
// around the loop so the mode is fixed inside it.
inline QRgb ApplyPenMode(TPenMode mode, QRgb p, QRgb d) {
    QRgb r = 0;
    WithPenMode(mode, [&](auto m) { r = Rop2<decltype(m)::value>(p, d); });
    return r;
}

// The copy operations as pen-mode equivalents with the source in the pen's place; unknown codes
// copy.
inline TPenMode CopyModeAsPenMode(TCopyMode rop) {
    // SRCAND becomes AND, SRCPAINT OR, SRCINVERT XOR and NOTSRCCOPY the inverted source. Rop2 then
    // applies the mode with the source as p and the target as d.
    switch (rop) {
    case SRCAND: return pmMask;
    case SRCPAINT: return pmMerge;
    case SRCINVERT: return pmXor;
    case NOTSRCCOPY: return pmNotCopy;
    default: return pmCopy;
    }
}
