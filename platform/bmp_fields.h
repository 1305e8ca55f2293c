// The little-endian fields of a BMP's headers, read from and written into its bytes.
#pragma once

#include <QByteArray>

#include <cstdint>

inline std::uint32_t BmpField(const QByteArray& b, qsizetype at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | std::uint8_t(b[at + i]);
    return v;
}

inline void PutBmpField(QByteArray& b, qsizetype at, int size, std::uint32_t v) {
    for (int i = 0; i < size; ++i) b[at + i] = char(v >> (8 * i) & 0xFF);
}
