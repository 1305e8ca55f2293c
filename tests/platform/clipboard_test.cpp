/*
 * Exercises the clipboard functions with plain text, a QImage and raw bytes under a format name,
 * reading each back after it is set. The second test shows a size cap on width. A 16385-pixel-wide
 * picture still reports an image, but reading it gives a null image, while one 16384 pixels wide
 * is returned at full size.
 */
#include "platform/clipboard.h"

#include <gtest/gtest.h>

namespace {

TEST(Clipboard, TextImageAndBytesRoundTrip) {
    SetClipboardText(QStringLiteral("y=sin(x) ；Ｘ"));
    EXPECT_TRUE(ClipboardHasText());
    EXPECT_FALSE(ClipboardHasImage());
    EXPECT_TRUE(ClipboardImage().isNull());
    EXPECT_EQ(ClipboardText(), QStringLiteral("y=sin(x) ；Ｘ"));

    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    picture.setPixel(3, 2, qRgb(255, 0, 0));
    SetClipboardImage(picture);
    EXPECT_TRUE(ClipboardHasImage());
    const QImage back = ClipboardImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), picture.size());
    EXPECT_EQ(back.pixel(3, 2), picture.pixel(3, 2));
    EXPECT_EQ(back.pixel(0, 0), picture.pixel(0, 0));

    const QByteArray bytes("\x00\x01\xFFmeta", 7);
    SetClipboardData(QStringLiteral("image/x-emf"), bytes);
    EXPECT_TRUE(ClipboardHasFormat(QStringLiteral("image/x-emf")));
    EXPECT_EQ(ClipboardData(QStringLiteral("image/x-emf")), bytes);
    // Setting the raw bytes replaced the earlier text, so no text is reported and text/plain
    // yields an empty array.
    EXPECT_FALSE(ClipboardHasText());
    EXPECT_TRUE(ClipboardData(QStringLiteral("text/plain")).isEmpty());
}

TEST(Clipboard, PictureLargerThanTheCapsIsNotTaken) {
    const QImage wide(16385, 1, QImage::Format_RGB32);
    SetClipboardImage(wide);
    EXPECT_TRUE(ClipboardHasImage());
    EXPECT_TRUE(ClipboardImage().isNull());
    QImage fits(16384, 2, QImage::Format_RGB32);
    fits.fill(Qt::white);
    SetClipboardImage(fits);
    EXPECT_EQ(ClipboardImage().size(), fits.size());
}

} // namespace
