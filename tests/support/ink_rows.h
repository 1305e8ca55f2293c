// Pixel queries of drawing tests.
#pragma once

#include "platform/bitmap.h"

// The row with the longest horizontal run of non-white pixels (a fraction bar, an underline),
// with the run's first and last column; -1 on a blank bitmap.
inline int LongestRunRow(const TBitmap& b, int& left, int& right) {
    int best = 0, row = -1;
    for (int y = 0; y < b.Height(); ++y) {
        int run = 0, start = 0;
        for (int x = 0; x < b.Width(); ++x) {
            if ((b.Image().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                if (run++ == 0) start = x;
                if (run > best) {
                    best = run;
                    row = y;
                    left = start;
                    right = x;
                }
            } else {
                run = 0;
            }
        }
    }
    return row;
}
