// Value types of the canvas: points, rectangles, pens, brushes, fonts and raster operation codes.
#pragma once

#include "platform/color.h"

#include <QPoint>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

// Pixel points are Qt's, so that pixel polylines (Tpolyline) pass straight to the canvas.
using TPoint = QPoint;

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// Right and bottom are exclusive, as in GDI.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int l, int t, int r, int b) {
    return TRect{l, t, r, b};
}
inline TRect IntersectRects(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (r.IsEmpty()) return TRect{};
    return r;
}

enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psClear };

// The sixteen binary raster operations, numbered as the document stores them (12 = mask).
enum TPenMode : std::uint8_t {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

enum TPenEndCap : std::uint8_t { pecRound, pecSquare, pecFlat };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    // A geometric pen keeps its dash style at any width and has the given end caps; joins are
    // always round. A plain pen wider than 1 has round ends.
    bool Geometric = false;
    TPenEndCap EndCap = pecRound;
    friend bool operator==(const TPen&, const TPen&) = default;
};

enum TBrushStyle : std::uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

class TBitmap;

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    // A pattern brush: the top-left 8x8 pixels of this bitmap tile the plane from the canvas
    // origin. The caller owns the bitmap and keeps it alive while the brush uses it.
    const TBitmap* Bitmap = nullptr;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

constexpr std::uint8_t DEFAULT_CHARSET = 1;
constexpr std::uint8_t SYMBOL_CHARSET = 2;

struct TFont {
    QString Name = QStringLiteral("Times New Roman");
    // Negative: character height (em) in pixels; positive: cell height; 0: the default size.
    int Height = -16;
    // Average character width in pixels; 0 keeps the face's own proportions.
    int Width = 0;
    std::uint8_t Style = 0;
    std::uint8_t Charset = DEFAULT_CHARSET;
    TColor Color = clBlack;
    int PixelsPerInch = 96;
    int Size() const;
    void SetSize(int points);
    friend bool operator==(const TFont&, const TFont&) = default;
};

// Ternary raster operations for copying bitmaps.
using TCopyMode = std::uint32_t;
constexpr TCopyMode SRCCOPY = 0x00CC0020;
constexpr TCopyMode SRCAND = 0x008800C6;
constexpr TCopyMode SRCPAINT = 0x00EE0086;
constexpr TCopyMode SRCINVERT = 0x00660046;
constexpr TCopyMode NOTSRCCOPY = 0x00330008;
