// A picture like a drawn graph: white, a grid, axes, curves and a band of distinct colours, with
// exactly `colors` colours in all (at least 7).
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

inline QImage GraphPicture(int width, int height, int colors = 200) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(QColor(220, 220, 220));
    for (int x = 0; x < width; x += 40) p.drawLine(x, 0, x, height - 1);
    for (int y = 0; y < height; y += 40) p.drawLine(0, y, width - 1, y);
    p.setPen(Qt::black);
    p.drawLine(0, height / 2, width - 1, height / 2);
    p.drawLine(width / 2, 0, width / 2, height - 1);
    const QColor curves[] = {Qt::red, Qt::blue, QColor(0, 128, 0), QColor(255, 0, 255)};
    for (int k = 0; k < 4; ++k) {
        p.setPen(QPen(curves[k], 2));
        QPoint last;
        for (int x = 0; x < width; ++x) {
            const double t = (x - width / 2) / 60.0;
            const QPoint at(x, height / 2 - int(std::lround(std::sin(t * (k + 1)) * height / 3)));
            if (x > 0) p.drawLine(last, at);
            last = at;
        }
    }
    p.end();
    // The band: the colours not yet used, one column each along the bottom rows.
    for (int i = 0; i < colors - 7; ++i)
        for (int y = height - 6; y < height; ++y)
            picture.setPixel(i % width, y - 6 * (i / width), qRgb(10 + i % 200, 60 + i / 200, 30));
    return picture;
}

// The picture written in the format, as a file of it holds it.
inline QByteArray Encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(picture);
    return bytes;
}
