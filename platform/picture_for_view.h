// A picture held only as large as a view shows it. A view draws a picture either stretched, at
// most `largest` pixels wide or high, or at its own size with its middle in the view's middle.
// So the whole picture is kept reduced to the largest size a stretched view draws it at, and,
// when that is smaller than the picture, its own pixels of the middle `largest` pixels besides.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGui/qrgb.h>

#include <cstdint>
#include <vector>

struct TPictureForView {
    QSize size;      // the picture's own size, which places it
    QImage whole;    // the whole picture: at its own size, or reduced keeping its proportions
    QImage middle;   // when whole is reduced: the picture's own pixels of its middle; else null
    QPoint middleAt; // where middle's top-left lies in the picture
    bool isNull() const { return whole.isNull(); }
};

// The size of the whole picture kept for a picture of `size`: the picture's own size when a
// stretched view of at most `largest` pixels draws it at no less, else reduced so that its width
// reaches largest's width or its height largest's height.
QSize WholeSizeForView(QSize size, QSize largest);

// The part of a picture of `size` that a view of at most `largest` pixels shows at its own size.
QRect MiddleForView(QSize size, QSize largest);

// The bytes the picture for views of a picture of `size` takes.
std::int64_t PictureForViewBytes(QSize size, QSize largest);

// Builds the picture for views from the rows of the picture, given top to bottom or bottom to top
// (alpha laid on white), averaging the pixels each pixel of the reduced whole covers.
class TViewPictureBuilder {
public:
    TViewPictureBuilder(QSize size, QSize largest);
    // False when the pictures could not be allocated.
    bool Ok() const { return !result.whole.isNull() && (!reduced || !result.middle.isNull()); }
    // Row y of the picture, size().width() pixels of ARGB32 (straight alpha) or RGB32.
    void Row(int y, const QRgb* pixels);
    // The result once every row is given.
    TPictureForView Take();

private:
    TPictureForView result;
    bool reduced = false;
    QRect middle;
    int wholeRow = -1;               // the row of the whole the sums belong to
    int sumRows = 0;                 // the picture's rows added into the sums
    std::vector<int> column;         // per picture column, the column of the whole
    std::vector<int> columnWidth;    // per column of the whole, the picture columns it takes
    std::vector<std::uint32_t> sums; // per column of the whole, red, green and blue
    void Flush();
};

// The picture for views of an image already in memory (a decoded picture or the clipboard's).
TPictureForView PictureForView(const QImage& picture, QSize largest);
