// Device-independent bitmaps inside metafile records, decoded into pictures.
#pragma once

#include <QImage>
#include <cstddef>

// Malformed and TooLarge end the playing with an error; an Unsupported bitmap is skipped.
enum class TDibResult { Ok, Unsupported, Malformed, TooLarge };

// The picture of a bitmap whose header (core or info header with its colour masks and colour
// table) lies at bmi, bmiSize bytes, and whose pixels lie at bits, bitsSize bytes; bottom-up and
// top-down rows, 1, 4, 8, 16, 24 and 32 bits a pixel, colour masks, and embedded PNG and JPEG.
// TooLarge for a bitmap beyond the picture's side cap or the pixels a metafile may be played onto,
// before anything is allocated; Unsupported for
// other kinds (run-length coding); Malformed for headers or pixels that do not fit.
// *bottomUp, when given, tells whether the file stores the rows from the bottom up.
TDibResult DecodeDib(const char* bmi, std::size_t bmiSize, const char* bits, std::size_t bitsSize,
                     QImage& out, bool* bottomUp = nullptr);

// The same for a packed bitmap: header, colour table and pixels one after the other.
TDibResult DecodePackedDib(const char* dib, std::size_t size, QImage& out,
                           bool* bottomUp = nullptr);
