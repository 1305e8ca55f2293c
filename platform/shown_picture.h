// A picture as the graph window holds it for the renderer: the whole picture, reduced when it is
// larger than any view draws it, and then its middle at its own size besides (picture_for_view.h).
#pragma once

#include "platform/bitmap.h"
#include "platform/picture_for_view.h"

#include <QPoint>
#include <QSize>

struct TShownPicture {
    QSize size;      // the picture's own size, which places it
    TBitmap whole;   // the whole picture, at its own size or reduced
    TBitmap middle;  // empty unless whole is reduced: the picture's own pixels of its middle
    QPoint middleAt; // where middle's top-left lies in the picture

    void Assign(const TPictureForView& picture) {
        size = picture.size;
        whole.Assign(picture.whole);
        middle.Assign(picture.middle);
        middleAt = picture.middleAt;
    }
};
