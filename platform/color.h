// Colours as stored in files and settings: 0x00BBGGRR; converted to Qt only at the edge.
#pragma once

#include <QColor>
#include <QRgb>
#include <cstdint>

using TColor = std::int32_t;

// Colours are 0x00BBGGRR, so red sits in the low byte and blue in the third byte.
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clGray = 0x808080;

constexpr int GetRValue(TColor c) {
    return c & 0xFF;
}
constexpr int GetGValue(TColor c) {
    return (c >> 8) & 0xFF;
}
constexpr int GetBValue(TColor c) {
    return (c >> 16) & 0xFF;
}
constexpr TColor RGB(int r, int g, int b) {
    // Each component is masked to 8 bits, so RGB(256, 0, 0) gives red 0 rather than spilling into
    // green.
    return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// QImage RGB32 pixels are 0xFFRRGGBB.
constexpr QRgb ColorToRgb32(TColor c) {
    // Red and blue are swapped into Qt's order and alpha is forced opaque: clRed 0x0000FF becomes
    // 0xFFFF0000.
    return 0xFF000000u | (QRgb(GetRValue(c)) << 16) | (QRgb(GetGValue(c)) << 8) |
           QRgb(GetBValue(c));
}
// Alpha is dropped on the way back.
constexpr TColor Rgb32ToColor(QRgb p) {
    return RGB(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
}
inline QColor ToQColor(TColor c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline TColor FromQColor(const QColor& q) {
    return RGB(q.red(), q.green(), q.blue());
}
