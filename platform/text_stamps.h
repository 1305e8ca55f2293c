// The coverage codes a text left in a canvas's mask, kept by font, text and background, so that
// labels and tick numbers drawn on every redraw are not shaped and painted again. Text drawn
// at whole-pixel positions without antialiasing covers the same pixels wherever it is put, so
// a stamp taken at one place serves any other where it is not clipped.
#pragma once

#include "platform/canvas_types.h"

#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

class CoverageMask;

class TextStamps {
public:
    // The stamp of the text with its reference point at (x, y) into the mask; false when there
    // is none.
    bool Put(CoverageMask& mask, const TFont& font, const QString& text, bool opaque, int x,
             int y) const;
    // Keeps the codes of extent, which the text drawn at (x, y) filled in the otherwise empty mask.
    void Take(const CoverageMask& mask, const TFont& font, const QString& text, bool opaque, int x,
              int y, const TRect& extent);

private:
    struct Key {
        QString face;
        int height, width;
        std::uint8_t style;
        bool opaque;
        QString text;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Stamp {
        TRect extent; // relative to the reference point
        std::vector<std::uint8_t> codes;
    };
    std::unordered_map<Key, Stamp, KeyHash> stamps;
};
