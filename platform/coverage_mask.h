// The coverage of one primitive: a code per pixel telling which colour the pixel takes, and
// which 8-pixel chunks of each row were written. Combining and clearing visit only those chunks,
// so a primitive costs what it covers rather than what its bounding box holds.
#pragma once

#include "platform/canvas_types.h"

#include <QImage>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

class CoverageMask {
public:
    static constexpr int kChunk = 8;

    // Makes the mask width x height and empty; keeps it when the size is unchanged.
    void Ensure(int width, int height);
    int Width() const { return codes.width(); }
    int Height() const { return codes.height(); }

    // The codes as an 8-bit image, for drawing text into it; mark what was drawn with MarkArea.
    QImage& Codes() { return codes; }
    const QImage& Codes() const { return codes; }
    std::uint8_t Code(int x, int y) const { return Row(y)[x]; }

    // Sets the pixels x0..x1-1 of row y, which the caller has clipped to the mask.
    void Fill(int y, int x0, int x1, std::uint8_t code) {
        std::uint8_t* row = Row(y);
        // Most spans of a stroke are a few pixels long: a plain loop beats a call to memset.
        if (x1 - x0 <= 16)
            for (int x = x0; x < x1; ++x) row[x] = code;
        else
            std::memset(row + x0, code, std::size_t(x1 - x0));
        Mark(y, x0, x1);
    }
    void Set(int x, int y, std::uint8_t code) {
        Row(y)[x] = code;
        Mark(y, x, x + 1);
    }
    // Declares every chunk of the area written (after drawing into Codes() directly).
    void MarkArea(const TRect& area) {
        for (int y = area.Top; y < area.Bottom; ++y) Mark(y, area.Left, area.Right);
    }

    // Calls run(y, x0, x1, codesOfRow) for each run of written chunks, then clears them.
    template <class Run> void Drain(Run&& run) {
        for (int y = top; y < bottom; ++y) {
            if (rowFirst[y] > rowLast[y]) continue;
            std::uint8_t* row = Row(y);
            std::uint64_t* words = dirty.data() + std::size_t(y) * wordsPerRow;
            for (int w = rowFirst[y]; w <= rowLast[y]; ++w) {
                std::uint64_t bits = words[w];
                words[w] = 0;
                while (bits) {
                    const int start = std::countr_zero(bits);
                    const int len = std::countr_one(bits >> start);
                    bits = len + start >= 64 ? 0 : bits & (~std::uint64_t(0) << (start + len));
                    const int x0 = (w * 64 + start) * kChunk;
                    const int x1 = std::min(codes.width(), (w * 64 + start + len) * kChunk);
                    run(y, x0, x1, static_cast<const std::uint8_t*>(row));
                    Clear(row, x0, x1);
                }
            }
            rowFirst[y] = wordsPerRow;
            rowLast[y] = -1;
        }
        top = codes.height();
        bottom = 0;
    }

private:
    QImage codes;
    std::uint8_t* base = nullptr; // the codes' pixels, not detached while the mask lives
    std::ptrdiff_t stride = 0;
    int wordsPerRow = 0;
    std::vector<std::uint64_t> dirty;   // one bit per chunk, wordsPerRow words per row
    std::vector<int> rowFirst, rowLast; // range of words with bits set, per row
    int top = 0, bottom = 0;            // rows that may hold bits

    std::uint8_t* Row(int y) const { return base + y * stride; }
    // x0 is a multiple of kChunk; so is x1 except at the right edge.
    static void Clear(std::uint8_t* row, int x0, int x1) {
        constexpr std::uint64_t kZero = 0;
        int x = x0;
        for (; x + 8 <= x1; x += 8) std::memcpy(row + x, &kZero, 8);
        for (; x < x1; ++x) row[x] = 0;
    }
    void Mark(int y, int x0, int x1) {
        const int c0 = x0 / kChunk, c1 = (x1 - 1) / kChunk;
        std::uint64_t* words = dirty.data() + std::size_t(y) * wordsPerRow;
        const int w0 = c0 / 64, w1 = c1 / 64;
        if (w0 == w1) {
            const int n = c1 - c0 + 1;
            words[w0] |= (n == 64 ? ~std::uint64_t(0) : ((std::uint64_t(1) << n) - 1)) << (c0 % 64);
        } else {
            words[w0] |= ~std::uint64_t(0) << (c0 % 64);
            for (int w = w0 + 1; w < w1; ++w) words[w] = ~std::uint64_t(0);
            const int n = c1 % 64 + 1;
            words[w1] |= n == 64 ? ~std::uint64_t(0) : ((std::uint64_t(1) << n) - 1);
        }
        rowFirst[y] = std::min(rowFirst[y], w0);
        rowLast[y] = std::max(rowLast[y], w1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
    }
};
