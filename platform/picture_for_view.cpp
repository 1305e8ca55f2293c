/*
 * Reduces a picture for views by averaging. The builder takes the picture's rows one at a time and
 * lays each pixel on white. It adds each pixel into per-column sums for the reduced row it falls
 * in, and writes that row out as averages when the rows move on or when Take is called. Pixels of
 * the middle are copied at their own size as the rows pass. PictureForView feeds an image in
 * memory to the builder in bands of rows.
 */
#include "platform/picture_for_view.h"

#include "platform/picture_file.h"

#include <algorithm>
#include <cstring>

namespace {

// A pixel of straight alpha laid on white.
QRgb OnWhitePixel(QRgb p) {
    const int a = qAlpha(p);
    // Opaque pixels pass unchanged, with their alpha byte made full.
    if (a == 255) return p | 0xFF000000u;
    // Rounded to the nearest value: with a = 128, a black channel gives (0 + 255 * 127 + 127) /
    // 255 = 127, and a = 0 gives 255, which is white.
    const auto lay = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
    return qRgb(lay(qRed(p)), lay(qGreen(p)), lay(qBlue(p)));
}

// Rows of an image in memory are converted this many at a time.
constexpr int kBandRows = 64;

} // namespace

QSize WholeSizeForView(QSize size, QSize largest) {
    const std::int64_t w = size.width(), h = size.height();
    const std::int64_t lw = largest.width(), lh = largest.height();
    // A picture that fits the view in either direction is kept at its own size.
    if (w <= 0 || h <= 0 || w <= lw || h <= lh) return size;
    // The larger of the two reductions, so that each stretch keeps the density it draws at.
    if (lw * h >= lh * w)
        return QSize(int(lw), int(std::clamp((h * lw + w - 1) / w, std::int64_t(1), h)));
    // Example: for 4000x2000 with largest 1000x1000, 1000 * 2000 < 1000 * 4000, so the height
    // becomes 1000 and the width becomes ceil(4000 * 1000 / 2000) = 2000.
    return QSize(int(std::clamp((w * lh + h - 1) / h, std::int64_t(1), w)), int(lh));
}

QRect MiddleForView(QSize size, QSize largest) {
    const QRect middle(size.width() / 2 - largest.width() / 2,
                       size.height() / 2 - largest.height() / 2, largest.width(), largest.height());
    // Example: for 5000x3000 with largest 1000x800, the middle is 1000x800 at (2000, 1100);
    // clipping keeps it inside a smaller picture.
    return middle.intersected(QRect(QPoint(0, 0), size));
}

std::int64_t PictureForViewBytes(QSize size, QSize largest) {
    const QSize whole = WholeSizeForView(size, largest);
    // A picture kept at its own size has no middle. Each pixel takes 4 bytes of RGB32.
    const QSize middle = whole == size ? QSize() : MiddleForView(size, largest).size();
    return 4 * (std::int64_t(whole.width()) * whole.height() +
                std::int64_t(middle.width()) * middle.height());
}

TViewPictureBuilder::TViewPictureBuilder(QSize size, QSize largest) {
    result.size = size;
    const QSize whole = WholeSizeForView(size, largest);
    reduced = whole != size;
    result.whole = QImage(whole, QImage::Format_RGB32);
    if (!reduced) return;
    middle = MiddleForView(size, largest);
    result.middle = QImage(middle.size(), QImage::Format_RGB32);
    result.middleAt = middle.topLeft();
    column.resize(std::size_t(size.width()));
    columnWidth.assign(std::size_t(whole.width()), 0);
    for (int x = 0; x < size.width(); ++x) {
        // Columns map down by x * ww / w, rounded down: 5 picture columns into 2 give 0,0,0,1,1,
        // so the whole's columns take 3 and 2 picture columns, the divisors Flush uses.
        column[std::size_t(x)] = int(std::int64_t(x) * whole.width() / size.width());
        ++columnWidth[std::size_t(column[std::size_t(x)])];
    }
    sums.assign(std::size_t(whole.width()) * 3, 0);
}

void TViewPictureBuilder::Row(int y, const QRgb* pixels) {
    const int w = result.size.width();
    // Not reduced: each row is written straight into whole, with no averaging.
    if (!reduced) {
        auto* out = reinterpret_cast<QRgb*>(result.whole.scanLine(y));
        for (int x = 0; x < w; ++x) out[x] = OnWhitePixel(pixels[x]);
        return;
    }
    // The picture rows of one whole row are contiguous, so any change of row, top down or bottom
    // up, means the earlier row's sums are complete.
    const int row = int(std::int64_t(y) * result.whole.height() / result.size.height());
    if (row != wholeRow) {
        Flush();
        wholeRow = row;
    }
    QRgb* inMiddle = y >= middle.top() && y <= middle.bottom()
                         ? reinterpret_cast<QRgb*>(result.middle.scanLine(y - middle.top()))
                         : nullptr;
    for (int x = 0; x < w; ++x) {
        const QRgb p = OnWhitePixel(pixels[x]);
        std::uint32_t* sum = sums.data() + std::size_t(column[std::size_t(x)]) * 3;
        sum[0] += qRed(p);
        sum[1] += qGreen(p);
        sum[2] += qBlue(p);
        if (inMiddle && x >= middle.left() && x <= middle.right()) inMiddle[x - middle.left()] = p;
    }
    ++sumRows;
}

void TViewPictureBuilder::Flush() {
    // Nothing is pending before the first row or right after a flush.
    if (wholeRow < 0 || sumRows == 0) return;
    auto* out = reinterpret_cast<QRgb*>(result.whole.scanLine(wholeRow));
    for (std::size_t c = 0; c < columnWidth.size(); ++c) {
        // The count of picture pixels summed into this cell; adding n / 2 rounds the average to
        // the nearest value.
        const std::uint32_t n = std::uint32_t(columnWidth[c]) * std::uint32_t(sumRows);
        const std::uint32_t* sum = sums.data() + c * 3;
        out[c] =
            qRgb(int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n), int((sum[2] + n / 2) / n));
    }
    std::fill(sums.begin(), sums.end(), 0u);
    sumRows = 0;
}

TPictureForView TViewPictureBuilder::Take() {
    // The last whole row is written only here, so Take must follow the final Row; result is moved
    // out.
    Flush();
    return std::move(result);
}

TPictureForView PictureForView(const QImage& picture, QSize largest) {
    if (picture.isNull()) return {};
    if (WholeSizeForView(picture.size(), largest) == picture.size())
        return {picture.size(), OnWhite(picture), {}, {}};
    TViewPictureBuilder builder(picture.size(), largest);
    if (!builder.Ok()) return {};
    for (int y = 0; y < picture.height(); y += kBandRows) {
        const int rows = std::min(kBandRows, picture.height() - y);
        // Only one band of 64 rows is copied at a time, converted to the straight-alpha ARGB32
        // that Row expects.
        const QImage band =
            picture.copy(0, y, picture.width(), rows).convertToFormat(QImage::Format_ARGB32);
        // A band that could not be copied or converted gives no picture.
        if (band.isNull()) return {};
        for (int k = 0; k < rows; ++k)
            builder.Row(y + k, reinterpret_cast<const QRgb*>(band.constScanLine(k)));
    }
    return builder.Take();
}
