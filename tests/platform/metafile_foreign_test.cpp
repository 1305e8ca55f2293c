// Metafiles other programs wrote of one small drawing (tests/fixtures/metafiles, made by
// scripts/compare-metafiles.sh): each played picture has the outline of the drawing as rendered
// from its SVG source. The played pictures are written next to the test program.
#include "platform/metafile_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>
#include <vector>

namespace {

QString Fixture(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fixtures/metafiles/") + name);
}

bool Inked(QRgb c) {
    return std::min({qRed(c), qGreen(c), qBlue(c)}) < 240;
}

// The bounding box of the inked pixels.
QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Inked(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

// The share of inked pixels of a that have ink in b within two pixels.
double Covered(const QImage& a, const QImage& b) {
    long long inked = 0, matched = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!Inked(a.pixel(x, y))) continue;
            ++inked;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx) {
                    const int u = x + dx, v = y + dy;
                    near = b.valid(u, v) && Inked(b.pixel(u, v));
                }
            matched += near;
        }
    return inked ? double(matched) / double(inked) : 0;
}

} // namespace

TEST(MetafileForeign, FilesOfOtherProgramsPlayTheDrawingsOutline) {
    const QImage reference = QImage(Fixture(QStringLiteral("shapes.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull());
    const QRect refBox = InkBox(reference);
    for (const char* name : {"shapes-inkscape.emf", "shapes-inkscape.wmf", "shapes-libreoffice.emf",
                             "shapes-libreoffice.wmf"}) {
        SCOPED_TRACE(name);
        QString error;
        const QImage played = PlayMetafileFile(Fixture(QString::fromLatin1(name)), &error);
        ASSERT_FALSE(played.isNull()) << error.toStdString();
        ASSERT_TRUE(played.save(QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral("foreign_") + QString::fromLatin1(name) +
                                              QStringLiteral(".png"))));
        // The programs place the drawing on pages of their own: the drawings are compared
        // within their inked boxes.
        const QRect box = InkBox(played);
        ASSERT_FALSE(box.isEmpty());
        EXPECT_NEAR(box.width(), refBox.width(), 4);
        EXPECT_NEAR(box.height(), refBox.height(), 4);
        const QImage fitted = played.copy(box).scaled(refBox.size(), Qt::IgnoreAspectRatio,
                                                      Qt::FastTransformation);
        const QImage target = reference.copy(refBox);
        EXPECT_GT(Covered(target, fitted), 0.95);
        EXPECT_GT(Covered(fitted, target), 0.95);
    }
}
