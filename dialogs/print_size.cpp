/*
 * Computes the printed size in 64-bit integers, so that products of the scale, page and picture
 * sizes do not overflow int.
 */
#include "dialogs/print_size.h"

#include <cstdint>

namespace {

// n * num / den to the nearest integer, halves to even (den > 0, all non-negative).
std::int64_t MulDivEven(std::int64_t n, std::int64_t num, std::int64_t den) {
    const std::int64_t p = n * num, q = p / den, r = p % den;
    // Worked numbers with den = 2: p = 7 gives q = 3 and r = 1, a half with odd q, so 4; p = 5
    // gives q = 2, a half with even q, so 2.
    if (2 * r > den || (2 * r == den && (q & 1) != 0)) return q + 1;
    return q;
}

} // namespace

QSize ComputePrintSize(int A, int B, int PW, int PH, int scale, bool multiple) {
    if (A <= 0 || B <= 0 || PW <= 0 || PH <= 0 || scale <= 0) return QSize(0, 0);
    std::int64_t w = std::int64_t(scale) * PW / 100;
    std::int64_t h = MulDivEven(w, B, A);
    const bool heightLimited = h > PH;
    if (heightLimited) {
        h = PH;
        w = MulDivEven(h, A, B);
    }
    if (multiple) {
        // Example: a 100 x 50 picture on a 1000 x 400 page at 100: w = 1000, h = 500 > 400, so h =
        // 400 and w = 800; k = 400 / 50 = 8, giving 800 x 400.
        const std::int64_t k = heightLimited || h == PH ? h / B : w / A;
        w = k * A;
        h = k * B;
    }
    if (w <= 0 || h <= 0) return QSize(0, 0);
    return QSize(int(w), int(h));
}
