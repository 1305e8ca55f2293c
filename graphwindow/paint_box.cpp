#include "graphwindow/paint_box.h"

#include <QPaintEvent>
#include <QPainter>

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// d := s with the colour bits inverted, opaque.
void InvertPixels(QRgb* d, const QRgb* s, std::size_t n) {
    constexpr QRgb kColour = 0x00FFFFFF;
    constexpr QRgb kOpaque = 0xFF000000;
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i < n && reinterpret_cast<std::uintptr_t>(d + i) % 16 != 0; ++i)
        d[i] = (s[i] ^ kColour) | kOpaque;
    const __m128i colour = _mm_set1_epi32(int(kColour));
    const __m128i opaque = _mm_set1_epi32(int(kOpaque));
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_or_si128(_mm_xor_si128(v, colour), opaque));
    }
    _mm_sfence();
#endif
    for (; i < n; ++i) d[i] = (s[i] ^ kColour) | kOpaque;
}

} // namespace

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    // The image covers every pixel, so Qt needs to draw no background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::SetBoxSize(int width, int height) {
    setFixedSize(width, height);
    if (screen.Width() == width && screen.Height() == height) return;
    screen.SetSize(width, height);
    screen.Clear(color);
}

void TPaintBox::CopyFrom(const TBitmap& picture, TCopyMode rop) {
    const QImage& from = picture.Image();
    // A picture of the box's own size: a plain copy shares its pixels, which are copied only if
    // feedback is drawn on the box before the next picture (a screen image not made yet is never
    // made); an inverted one is a single pass that writes past the cache.
    if (rop == SRCCOPY && from.format() == QImage::Format_RGB32 && from.width() == screen.Width() &&
        from.height() == screen.Height()) {
        screen.Share(picture);
        return;
    }
    QImage& to = screen.Image();
    if (rop == NOTSRCCOPY && from.size() == to.size() && from.format() == to.format() &&
        from.bytesPerLine() == to.bytesPerLine()) {
        screen.PrepareOverwrite();
        InvertPixels(reinterpret_cast<QRgb*>(to.bits()),
                     reinterpret_cast<const QRgb*>(from.constBits()),
                     std::size_t(from.sizeInBytes()) / sizeof(QRgb));
        return;
    }
    TCanvas& c = screen.Canvas();
    c.CopyMode = rop;
    c.Draw(0, 0, picture);
}

void TPaintBox::SetColor(TColor c) {
    color = c;
}

void TPaintBox::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(e->rect(), screen.Image(), e->rect());
}
