/*
 * Reallocates the codes and clears the chunk bookkeeping only when the size changes; an unchanged
 * size keeps any pending marks for Drain.
 */
#include "platform/coverage_mask.h"

void CoverageMask::Ensure(int width, int height) {
    if (codes.width() == width && codes.height() == height) return;
    codes = QImage(width, height, QImage::Format_Grayscale8);
    // A failed allocation counts as 0 by 0.
    if (codes.isNull()) width = height = 0;
    codes.fill(0);
    base = codes.bits();
    stride = codes.bytesPerLine();
    wordsPerRow = (width + kChunk * 64 - 1) / (kChunk * 64);
    dirty.assign(std::size_t(wordsPerRow) * std::size_t(height), 0);
    rowFirst.assign(std::size_t(height), wordsPerRow);
    rowLast.assign(std::size_t(height), -1);
    top = height;
    bottom = 0;
}
