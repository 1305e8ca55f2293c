// Pictures as the metafile formats store them: bottom-up 32-bit device-independent bitmaps.
#pragma once

#include "platform/color.h"

#include <QImage>
#include <cstring>
#include <uemf.h>
#include <vector>

struct MetafileDib {
    U_BITMAPINFOHEADER header{};
    std::vector<char> pixels;
    explicit MetafileDib(const QImage& source) {
        const QImage img = source.convertToFormat(QImage::Format_RGB32);
        const int w = img.width(), h = img.height();
        pixels.resize(std::size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            std::memcpy(pixels.data() + std::size_t(h - 1 - y) * w * 4, img.constScanLine(y),
                        std::size_t(w) * 4);
        header = bitmapinfoheader_set(w, h, 1, 32, U_BI_RGB, uint32_t(pixels.size()), 0, 0, 0, 0);
    }
};

// A copy with a transparent colour as two blits: the mask (black where drawn) with SRCAND,
// then the picture (black where transparent) with SRCPAINT.
inline void SplitTransparent(const QImage& image, TColor transparent, QImage& mask,
                             QImage& picture) {
    mask = image.convertToFormat(QImage::Format_RGB32);
    picture = mask.copy();
    const QRgb key = ColorToRgb32(transparent);
    for (int y = 0; y < mask.height(); ++y) {
        QRgb* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
        QRgb* p = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            const bool clear = (m[x] | 0xFF000000u) == key;
            m[x] = clear ? 0xFFFFFFFFu : 0xFF000000u;
            if (clear) p[x] = 0xFF000000u;
        }
    }
}
