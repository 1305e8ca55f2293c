/*
 * Keeps, per font, text and background opacity, the bytes a text wrote into a canvas mask's code
 * image, and copies them back on later draws. Take stores the rows of the drawn extent, with the
 * extent moved so that it is relative to the reference point. Put looks up the same key and writes
 * those rows at the new reference point, leaving every other mask byte as it was. Once the map
 * reaches kMaxStamps entries, it is emptied whole.
 */
#include "platform/text_stamps.h"

#include "platform/coverage_mask.h"

#include <QHash>

#include <cstring>

namespace {

// A view shows a few hundred texts at most; beyond that the stamps start again.
constexpr std::size_t kMaxStamps = 1024;

} // namespace

// Mixes every field that operator== compares, so equal keys get equal hashes.
std::size_t TextStamps::KeyHash::operator()(const Key& k) const {
    return qHash(k.face) ^ (qHash(k.text) * 0x9E3779B97F4A7C15u) ^
           (std::size_t(std::uint32_t(k.height)) * 0x9E3779B1u) ^
           (std::size_t(std::uint32_t(k.width)) << 20) ^ (std::size_t(k.style) << 12) ^
           std::size_t(k.opaque);
}

bool TextStamps::Put(CoverageMask& mask, const TFont& font, const QString& text, bool opaque, int x,
                     int y) const {
    const auto it = stamps.find(Key{font.Name, font.Height, font.Width, font.Style, opaque, text});
    if (it == stamps.end()) return false;
    const Stamp& s = it->second;
    QImage& codes = mask.Codes();
    const int w = s.extent.Width();
    // Each row is w bytes, one code per pixel, placed at the stored extent shifted by (x, y): an
    // extent Left of -2 with x 100 starts at column 98.
    for (int r = 0; r < s.extent.Height(); ++r)
        std::memcpy(codes.scanLine(y + s.extent.Top + r) + x + s.extent.Left,
                    s.codes.data() + std::size_t(r) * std::size_t(w), std::size_t(w));
    return true;
}

void TextStamps::Take(const CoverageMask& mask, const TFont& font, const QString& text, bool opaque,
                      int x, int y, const TRect& extent) {
    // Clearing everything, rather than evicting one entry, keeps the map bounded without tracking
    // use.
    if (stamps.size() >= kMaxStamps) stamps.clear();
    const QImage& codes = mask.Codes();
    Stamp s{TRect{extent.Left - x, extent.Top - y, extent.Right - x, extent.Bottom - y}, {}};
    const int w = extent.Width();
    s.codes.resize(std::size_t(w) * std::size_t(extent.Height()));
    for (int r = 0; r < extent.Height(); ++r)
        std::memcpy(s.codes.data() + std::size_t(r) * std::size_t(w),
                    codes.constScanLine(extent.Top + r) + extent.Left, std::size_t(w));
    stamps.insert_or_assign(Key{font.Name, font.Height, font.Width, font.Style, opaque, text},
                            std::move(s));
}
